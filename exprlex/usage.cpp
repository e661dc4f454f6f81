// The synopsis and the --help text of exprlex (UTF-8, translated when printed).
#include "exprlex/usage.h"

#include "system/messages.h"

namespace exprlex {
namespace {

// The synopsis and the help text reach the rest of the program only through kLexProgramText at the
// end, which main hands to ScanCommandLine before the console is started. The adjacent literals
// join into one string, so each printed line needs its own \n.
constexpr const char* kUsage = con::MessageKey(
    "Usage: exprlex [--lang hu|en] [--] [INPUT [OUTPUT]]\n"
    "       exprlex --help | --version\n");

// The text repeats facts kept elsewhere, and nothing here checks that they agree: the file name
// from kTokenFileName, the codes from LexKindCode, exit status 1 from WaitForKeyOrGiveUp, and the
// glossary's Hungarian words from the screen texts and LexKindName. Code 3 is left out because
// ClassifyLexToken does not return lxEnd.
constexpr const char* kHelp = con::MessageKey(
    "Reads one arithmetic expression, sets its symbols apart, classifies its tokens, lists them\n"
    "and writes them to lexKif.txt in the current directory, one line per token: the kind's\n"
    "code (0 number, 1 variable, 2 operation), a blank and the token.\n"
    "\n"
    "  INPUT         read the expression from the first line of INPUT instead of the keyboard\n"
    "  OUTPUT        write the titles and the listing into OUTPUT instead of the screen\n"
    "  --lang hu|en  the language of the screens and the messages (without it: Hungarian\n"
    "                screens, messages in the locale's language)\n"
    "  --            end of the options: a later word is a file name even if it starts with -\n"
    "  -h, --help    print this text and exit\n"
    "  --version     print the name and version and exit\n"
    "\n"
    "Keys: type the expression and press Enter (Backspace removes one character, Esc the line).\n"
    "A notice or the final screen waits for any key. Where a file cannot be opened, or an\n"
    "existing lexKif.txt would be overwritten, a key goes on and Esc gives up (exit status 1).\n"
    "Ctrl-C ends at once (exit status 255).\n"
    "\n"
    "Exit status: 0 done; 1 Esc in a file dialogue; 2 a run-time error; 64 a usage error;\n"
    "255 Ctrl-C or the end of the input.\n"
    "\n"
    "Glossary of the Hungarian screen (--lang en shows it in English):\n"
    "  Lengyelforma                  Polish form\n"
    "  kifejezés-beolvasás           reading the expression\n"
    "  Kérem az aritmetikai kifejezést:  please type the arithmetic expression\n"
    "  kifejezés-felbontás           splitting the expression\n"
    "  Szam, Valt, Muv               number, variable, operation\n"
    "  file-megnyitás                opening the file\n"
    "  Ilyen file már van. A file felülíródik.  the file exists and will be overwritten\n"
    "  A file nem nyitható meg: Hibás file-név.  the file cannot be opened: bad file name\n"
    "  Üssön le egy billentyűt!      press a key\n"
    "  Futási hiba történt!          a run-time error occurred\n"
    "\n"
    "See exprlex(1) for the whole dialogue and the file layouts.\n");

}  // namespace

// A const object at namespace scope is private to its source file by default. The extern
// declaration in exprlex/usage.h, included above, gives this one external linkage; without it main
// could not link to it.
const con::ProgramText kLexProgramText{"exprlex", kUsage, kHelp};

}  // namespace exprlex
