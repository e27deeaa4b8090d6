// The script text's translation to 32-bit `long` and the formats of the scripts' printf.
#include "platform/scripting/scriptrt.h"
#include "platform/scripting/scriptsource.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ScriptSource, LongBecomesThirtyTwoBitsAndKeepsItsColumns) {
    struct row {
        const char *in;
        const char *out;
    };
    const row rows[] = {
        {"long x;", "int  x;"},
        {"unsigned long x;", "unsigned int  x;"},
        {"long int x;", "     int x;"},
        {"unsigned long int x;", "unsigned      int x;"},
        {"int long x;", "int      x;"},
        {"static const long x = 1;", "static const int  x = 1;"},
        {"long\nx;", "int \nx;"},
        {"long /* c */ f(long a, long *b);", "int  /* c */ f(int  a, int  *b);"},
        {"x = (long)y + sizeof(unsigned long);", "x = (int )y + sizeof(unsigned int );"},
        {"import long shared;", "import int  shared;"},
        // 64-bit integers and extended floats stay.
        {"long long x; unsigned long long int y;", "long long x; unsigned long long int y;"},
        {"long /* one */ long x;", "long /* one */ long x;"},
        {"long double d;", "long double d;"},
        // Constants: one L goes, LL and floating constants stay.
        {"x = 5L + 0x10UL + 7lu + 1LL + 2ULL + 1.5L + 1e3L;", "x = 5  + 0x10U  + 7u  + 1LL + 2ULL + 1.5L + 1e3L;"},
        // Words that only contain the letters, texts, comments and #include lines stay.
        {"int longest; char *s = \"long x\"; char c = 'l'; // long\n", "int longest; char *s = \"long x\"; char c = 'l'; // long\n"},
        {"#include <long.h>\nlong x;", "#include <long.h>\nint  x;"},
        // A macro's own text is translated where it stands; its line ends its list.
        {"#define ULONG unsigned long\nlong y;", "#define ULONG unsigned int \nint  y;"},
        {"#define L long\nlong y;", "#define L int \nint  y;"},
    };
    for (const row &r : rows) {
        std::string out = scriptsource::translate(r.in);
        EXPECT_EQ(out, r.out) << "in: " << r.in;
        EXPECT_EQ(out.size(), std::string(r.in).size());
    }
}

TEST(ScriptSource, FormatsReadOneLAsThirtyTwoBits) {
    struct row {
        const char *in;
        const char *out;
    };
    const row rows[] = {
        {"%ld %li %lu %lx %lX %lo %ln", "%d %i %u %x %X %o %n"},
        {"%-8ld|%08lx|%+.3li|%*lu", "%-8d|%08x|%+.3i|%*u"},
        {"%lld %llu %hd %hhx %zu", "%lld %llu %hd %hhx %zu"},
        {"%lf %le %s %c %p %%ld", "%lf %le %s %c %p %%ld"},
        {"no conversions", "no conversions"},
        {"%l", "%l"},
    };
    for (const row &r : rows) EXPECT_EQ(scriptrt::host_format(r.in), r.out) << "in: " << r.in;
}

}  // namespace
