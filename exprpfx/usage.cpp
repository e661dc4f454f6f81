// The synopsis and the --help text of exprpfx (UTF-8, translated when printed).
#include "exprpfx/usage.h"

#include "system/messages.h"

namespace exprpfx {
namespace {

// Keeps the command-line texts of exprpfx as string constants and ties them to the program's name
// in one con::ProgramText, which is all the rest of the program gets from here. Adjacent literals
// join into one text, so every screen line carries its own \n and its own leading blanks. The
// wording is plain English wrapped in con::MessageKey; nothing is translated or printed at this
// point.
constexpr const char* kUsage = con::MessageKey(
    "Usage: exprpfx [--lang hu|en] [--] [INPUT [OUTPUT]]\n"
    "       exprpfx --trace [--json | --html] [--no-output] [--lang hu|en]\n"
    "       exprpfx --step [--lang hu|en]\n"
    "       exprpfx --help | --version\n");

// The option rules told here are carried out by RunCommandLine, so a change there has to be
// repeated by hand in this text and in the synopsis. The example counts the end of the input as a
// step: sin(x)+2*pi has eight tokens, SIN ( X ) + 2 * PI, so PI is step 8 and the end is step 9,
// which releases PI, * and + from the top of the stack down.
constexpr const char* kHelp = con::MessageKey(
    "Reads the token file lexKif.txt that exprlex wrote and writes the tokens in Polish\n"
    "(postfix) order to pfKif.txt in the current directory, in the same layout: one line per\n"
    "token, the kind's code (0 number, 1 variable, 2 operation), a blank and the token.\n"
    "\n"
    "  INPUT         bind the standard input channel to INPUT, after a notice (the keys of\n"
    "                the dialogues still come from the keyboard)\n"
    "  OUTPUT        write the titles and the dialogue texts into OUTPUT instead of the screen\n"
    "  --trace       no screen and no dialogue: print every step of the conversion of\n"
    "                lexKif.txt (step, token, action, stack of waiting symbols, output) on\n"
    "                standard output and replace pfKif.txt\n"
    "  --json        with --trace: the same trace as one line of JSON\n"
    "  --html        with --trace: the same trace as one HTML page on standard output, which\n"
    "                steps through the conversion (Back, Next, the Left and Right arrows,\n"
    "                Home, End); self-contained, it opens from a file and loads nothing:\n"
    "                exprpfx --trace --html > trace.html\n"
    "  --no-output   with --trace: leave pfKif.txt as it is\n"
    "  --step        show the conversion of lexKif.txt one step at a time on the screen: the\n"
    "                tokens with the one being read marked, the stack of waiting symbols, the\n"
    "                output, the rule of the step in words; pfKif.txt is not written\n"
    "  --lang hu|en  the language of the screens and the messages (without it: Hungarian\n"
    "                screens, messages in the locale's language); the trace's words stay\n"
    "  --            end of the options: a later word is a file name even if it starts with -\n"
    "  -h, --help    print this text and exit\n"
    "  --version     print the name and version and exit\n"
    "\n"
    "Keys: where lexKif.txt cannot be opened, or an existing pfKif.txt would be overwritten,\n"
    "any key goes on and Esc gives up (exit status 1). Ctrl-C ends at once (exit status 255).\n"
    "With --step: Right or Space the next step, Left the previous one, Home and End the first\n"
    "and the last, Esc the end.\n"
    "\n"
    "Exit status: 0 done; 1 Esc in a file dialogue, or with --trace a lexKif.txt that cannot\n"
    "be read or a pfKif.txt that cannot be written; 2 a run-time error; 64 a usage error;\n"
    "255 Ctrl-C or the end of the input.\n"
    "\n"
    "Example: for the tokens of sin(x)+2*pi, exprpfx --trace ends with\n"
    "  step  token  action                stack   output\n"
    "  8     PI     push                  + * PI  X SIN 2\n"
    "  9     end    pop PI, pop *, pop +          X SIN 2 PI * +\n"
    "\n"
    "Glossary of the Hungarian screen (--lang en shows it in English):\n"
    "  Lengyelforma                  Polish form\n"
    "  file-megnyitás                opening the file\n"
    "  Ilyen file már van. A file felülíródik.  the file exists and will be overwritten\n"
    "  A file nem nyitható meg: Hibás file-név.  the file cannot be opened: bad file name\n"
    "  Üssön le egy billentyűt!      press a key\n"
    "  Futási hiba történt!          a run-time error occurred\n"
    "\n"
    "See exprpfx(1) for the whole dialogue and the file layouts.\n");

}  // namespace

// A const object at namespace scope is private to its source file unless an extern declaration
// comes first. The one in exprpfx/usage.h, included above, is what lets other files link to this
// object. The synopsis goes before the help; both have the same type, so the compiler would not
// notice an exchange.
const con::ProgramText kPolishProgramText{"exprpfx", kUsage, kHelp};

}  // namespace exprpfx
