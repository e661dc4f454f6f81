// The synopsis and the --help text of exprcalc (UTF-8).
#include "exprcalc/usage.h"

namespace calc {

// Supplies fixed text only: the program's name, its synopsis and the body of its help, in that
// order. Neighbouring literals join into one string, so the commas after the name and after the
// synopsis are what separate the three; a comma inside the help would split it into a further
// initializer, and a line without its \n runs into the next. File names, exit statuses and the
// quoted Hungarian screen texts are plain copies here: a change to con::kBreakExitCode, with which
// ReadWord ends the program at the end of input, does not reach the 255 below. Align the glossary
// by characters, since an accented letter takes two bytes in UTF-8.
const con::ProgramText kCalculatorProgramText{
    "exprcalc",
    "Usage: exprcalc\n"
    "       exprcalc --help | --version\n",
    "With no arguments exprcalc runs its dialogue: type an expression such as a*sin(x)+1; it is\n"
    "checked, listed token by token and converted to Polish form, each parameter's value is\n"
    "asked, and then its value is shown, or, with X (or Y) in it, it is tabulated over an\n"
    "interval into munka1.tmp, or, with X and Y, over a grid into munka2.tmp. The word vege\n"
    "ends the program.\n"
    "\n"
    "  --help        print this text and exit\n"
    "  --version     print the name and version and exit\n"
    "\n"
    "Keys: type a line and press Enter; Backspace removes one character, Esc the whole line,\n"
    "the cursor keys edit inside the line and Up/Down recall earlier lines. At \"Nyomjon meg\n"
    "egy billentyűt!\" any key goes on. Ctrl-C ends at once (exit status 255).\n"
    "\n"
    "Exit status: 0 done; 2 a run-time error; 64 a usage error; 255 Ctrl-C or the end of\n"
    "the input.\n"
    "\n"
    "Glossary of the screen:\n"
    "  Lengyelformára hozás          conversion to Polish form\n"
    "  Kérem írjon be egy tetszőleges kifejezést, vagy függvényt:  type an expression or function\n"
    "  A tagokra szedett kifejezés N elemből áll.  the expression cut into tokens has N of them\n"
    "  A beírt kifejezésben N db paraméter van.  the expression has N parameters\n"
    "  Kérem ezek értékét:           please give their values\n"
    "  A lengyelformára hozott kifejezés : N tagból áll.  the Polish form has N terms\n"
    "  A függvény N változós fv.     the function has N independent variables\n"
    "  A kifejezésben nincs független változó.  the expression has no independent variable\n"
    "  eredmény                      result\n"
    "  Hibás kifejezés               faulty expression\n"
    "  Kezdet, Vég                   start, end\n"
    "  Hány db pontban számoljunk fv.értéket?  in how many points to compute the function\n"
    "  psz, xpsz, ypsz               number of points (along X, along Y)\n"
    "  tartomány                     range\n"
    "  Hibás pont miatt a munka1.tmp nem íródott felül!  a faulted point: file not replaced\n"
    "  A munka1.tmp file nem írható!  the work file cannot be written\n"
    "  Nyomjon meg egy billentyűt!   press a key\n"
    "  vege : Progam vége            vege: end of the program\n"
    "\n"
    "See exprcalc(1) for the whole dialogue, the messages and the file layouts.\n"};

}  // namespace calc
