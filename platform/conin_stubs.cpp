// Placeholder console key reads until the terminal key layer is built.
#include "platform/console.h"

namespace conio {
int kbhit() { return 0; }
int getch() { return 0; }
}  // namespace conio
