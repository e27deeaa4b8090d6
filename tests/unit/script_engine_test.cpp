// The script engine over libtcc: compile errors name the file and line, a missing file
// leaves the error text alone, imports bind at instance creation (and an unresolved one
// fails there), a name registered again is replaced, a nested call does nothing, `long` is
// 32 bits wide, a script that faults comes back as a crashed call, and one that never returns
// is ended by a signal's request.
#include "platform/scripting/scriptengine.h"
#include "platform/scripting/scriptguard.h"
#include "platform/scripting/scriptrt.h"
#include "platform/scripting/scriptwatch.h"
#include "platform/system/wake.h"
#include "tests/unit/dosfs_tempdir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <unistd.h>

using namespace scriptengine;

namespace {

// What the scripts of these tests write for the test to read.
int32_t results[16];

// A host function that waits as the scripts' delay does: it sees a signal's request itself and
// leaves by its own way (exit code 3).
void host_wait() {
    scriptguard::host_section host;
    if (wake::requested_signal()) std::exit(3);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// A host function that does not wait and leaves the request to others (kbhit, strlen, a
// delay's tick as a script may call it): a script that calls it in a loop never returns.
void host_busy() { scriptguard::host_section host; }

// SIGTERM's request, raised from another thread a little after the script started.
void request_soon() {
    std::thread([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        wake::request_signal(SIGTERM);
    }).detach();
}

class ScriptEngine : public ::testing::Test {
protected:
    void SetUp() override {
        scReset();
        scInitialize();
        std::memset(results, 0, sizeof results);
        scRegister_Symbol("results", results);
    }
    void TearDown() override {
        for (scInstance i : instances_) scFree_Instance(i);
        for (scScript s : images_) scFree_Script(s);
        scReset();
    }
    // Writes `source` as a script file; its path.
    std::string file(const std::string &name, const std::string &source) { return dir_.write(name, source); }
    // Compiles `source` (a failure fails the test with the engine's text).
    scScript compile(const std::string &source, const std::string &name = "test.c") {
        scScript s = scCompile_File(file(name, source).c_str());
        EXPECT_NE(s, nullptr) << scLast_Error_Text();
        if (s) images_.push_back(s);
        return s;
    }
    // Compiles and instances `source`.
    scInstance instance(const std::string &source) {
        scScript s = compile(source);
        scInstance i = s ? scCreate_Instance(s, nullptr) : nullptr;
        EXPECT_NE(i, nullptr) << scLast_Error_Text();
        if (i) instances_.push_back(i);
        return i;
    }
    // Calls `name` of `i`.
    static scCall_Result call(scInstance i, const char *name) { return scCall_Instance(i, scGet_Symbol(i, name)); }

    temp_dir dir_;
    std::vector<scScript> images_;
    std::vector<scInstance> instances_;
};

TEST_F(ScriptEngine, CompileErrorNamesTheFileAndLine) {
    std::string path = file("broken.c", "import int results[16];\nvoid f(void)\n{\n    results[0] = 1\n}\n");
    EXPECT_EQ(scCompile_File(path.c_str()), nullptr);
    std::string error = scLast_Error_Text();
    EXPECT_NE(error.find(path + ":5:"), std::string::npos) << error;
    EXPECT_NE(error.find("error"), std::string::npos) << error;
}

TEST_F(ScriptEngine, MissingFileLeavesTheErrorTextAsItWas) {
    EXPECT_EQ(scCompile_File(dir_.at("none.c").c_str()), nullptr);
    EXPECT_STREQ(scLast_Error_Text(), "");
    EXPECT_EQ(scCompile_File(file("bad.c", "int x = ;\n").c_str()), nullptr);
    std::string earlier = scLast_Error_Text();
    ASSERT_FALSE(earlier.empty());
    EXPECT_EQ(scCompile_File(dir_.at("none.c").c_str()), nullptr);
    EXPECT_EQ(earlier, scLast_Error_Text());
}

// A directory named as the script is no script: it fails with its reason, not as an empty one.
TEST_F(ScriptEngine, ADirectoryIsNoScript) {
    dir_.mkdir("drivers");
    EXPECT_EQ(scCompile_File(dir_.at("drivers").c_str()), nullptr);
    EXPECT_EQ(std::string(scLast_Error_Text()), dir_.at("drivers") + ": is a directory, not a script file");
}

TEST_F(ScriptEngine, UnresolvedImportFailsAtInstanceCreation) {
    scScript s = compile("import int not_registered(void);\nvoid f(void) { not_registered(); }\n");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(scCreate_Instance(s, nullptr), nullptr);
    std::string error = scLast_Error_Text();
    EXPECT_NE(error.find("not_registered"), std::string::npos) << error;
    EXPECT_NE(error.find("test.c"), std::string::npos) << error;
    // Nor does the host's C library stand behind a script: only registered names resolve.
    s = compile("import int puts(const char *);\nvoid f(void) { puts(\"x\"); }\n");
    EXPECT_EQ(scCreate_Instance(s, nullptr), nullptr);
    EXPECT_NE(std::string(scLast_Error_Text()).find("puts"), std::string::npos);
}

TEST_F(ScriptEngine, ANameRegisteredAgainReplacesTheEarlierOne) {
    static int32_t first, second;
    first = 1;
    second = 2;
    scRegister_Symbol("value", &first);
    scRegister_Symbol("value", &second);
    scInstance i = instance("import int results[16];\nimport int value;\nvoid f(void) { results[0] = value; value = 7; }\n");
    ASSERT_NE(i, nullptr);
    EXPECT_EQ(call(i, "f"), SC_CALL_DONE);
    EXPECT_EQ(results[0], 2);
    EXPECT_EQ(second, 7);
    EXPECT_EQ(first, 1);
}

TEST_F(ScriptEngine, GlobalsStartWithTheirValuesInEveryInstanceOfTheirOwn) {
    scScript s = compile("import int results[16];\nint count = 40;\nvoid f(void) { results[0] = ++count; }\n");
    scInstance a = scCreate_Instance(s, nullptr), b = scCreate_Instance(s, nullptr);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    instances_.push_back(a);
    instances_.push_back(b);
    call(a, "f");
    call(a, "f");
    EXPECT_EQ(results[0], 42);
    call(b, "f");
    EXPECT_EQ(results[0], 41);
}

// The host function a script calls to call itself again.
scInstance reentered = nullptr;
scCall_Result nested_result = SC_CALL_DONE;
void call_again() { nested_result = scCall_Instance(reentered, scGet_Symbol(reentered, "f")); }

TEST_F(ScriptEngine, ACallIntoARunningInstanceDoesNothingAndRecordsIt) {
    scRegister_Symbol("call_again", reinterpret_cast<const void *>(&call_again));
    reentered = instance("import int results[16];\nimport void call_again(void);\n"
                         "void f(void) { results[0]++; call_again(); }\n");
    ASSERT_NE(reentered, nullptr);
    EXPECT_EQ(call(reentered, "f"), SC_CALL_DONE);
    EXPECT_EQ(results[0], 1);
    EXPECT_EQ(nested_result, SC_CALL_SKIPPED);
    EXPECT_NE(std::string(scLast_Error_Text()).find("running"), std::string::npos) << scLast_Error_Text();
    // Once it has returned it can be called again.
    EXPECT_EQ(call(reentered, "f"), SC_CALL_DONE);
    EXPECT_EQ(results[0], 2);
}

TEST_F(ScriptEngine, AMissingFunctionIsNotCalled) {
    scInstance i = instance("void f(void) {}\n");
    scEntry e = scGet_Symbol(i, "input_driver_poll");
    EXPECT_EQ(e.code, nullptr);
    EXPECT_EQ(scCall_Instance(i, e), SC_CALL_SKIPPED);
    EXPECT_NE(std::string(scLast_Error_Text()).find("input_driver_poll"), std::string::npos);
}

TEST_F(ScriptEngine, LongIsThirtyTwoBitsWide) {
    // Each line stores one size or value; the table below says what the script writer expects.
    scInstance i = instance(
        "import int results[16];\n"
        "typedef unsigned long ulong;\n"
        "void f(void) {\n"
        "    long l = -1; unsigned long u = 0; long int li; signed long int sli; long long ll;\n"
        "    unsigned long long int ull; long double ld; ulong t;\n"
        "    results[0] = sizeof l; results[1] = sizeof u; results[2] = sizeof li; results[3] = sizeof sli;\n"
        "    results[4] = sizeof ll; results[5] = sizeof ull; results[6] = sizeof ld; results[7] = sizeof t;\n"
        "    results[8] = sizeof 5L; results[9] = sizeof 5UL; results[10] = sizeof 5LL; results[11] = sizeof 1.5L;\n"
        "    u = u - 1; results[12] = u == 4294967295U; results[13] = l < 0;\n"
        "    results[14] = sizeof(long *) == sizeof(void *); results[15] = (int)(0x7fffffffL + 1 < 0);\n"
        "}\n");
    ASSERT_NE(i, nullptr);
    ASSERT_EQ(call(i, "f"), SC_CALL_DONE);
    const int32_t expected[16] = {4, 4, 4, 4, 8, 8, 16, 4, 4, 4, 8, 16, 1, 1, 1, 1};
    for (int k = 0; k < 16; ++k) EXPECT_EQ(results[k], expected[k]) << "results[" << k << "]";
}

TEST_F(ScriptEngine, ALongSharedWithTheHostIsThirtyTwoBits) {
    static struct {
        int32_t value;
        int32_t after;
    } shared = {0, 12345};
    scRegister_Symbol("shared_long", &shared.value);
    scInstance i = instance("import long shared_long;\nvoid f(void) { shared_long = -2L; }\n");
    ASSERT_EQ(call(i, "f"), SC_CALL_DONE);
    EXPECT_EQ(shared.value, -2);
    EXPECT_EQ(shared.after, 12345);
}

TEST_F(ScriptEngine, ScriptFormatsReadLAsTheScriptsLong) {
    static char text[128];
    scRegister_Symbol("sprintf", reinterpret_cast<const void *>(&scriptrt::script_sprintf));
    scRegister_Symbol("text", text);
    scInstance i = instance(
        "import int sprintf(char *, const char *, ...);\nimport char text[128];\n"
        "void f(void) { long n = -5; unsigned long u = 4294967295UL; long long big = -5000000000LL;\n"
        "    float v = 2.5; sprintf(text, \"%ld %lu %lx %lld %.1f %s\", n, u, u, big, v, \"ok\"); }\n");
    ASSERT_EQ(call(i, "f"), SC_CALL_DONE);
    EXPECT_STREQ(text, "-5 4294967295 ffffffff -5000000000 2.5 ok");
}

TEST_F(ScriptEngine, CompilerSupportRoutinesAreThere) {
    // Array fills, structure copies and 64-bit conversions call routines of the compiler's.
    scInstance i = instance(
        "import int results[16];\n"
        "struct big { int a[32]; } x, y;\n"
        "void f(void) { char text[64] = \"\"; double d = 3.0e9; unsigned long long n = d;\n"
        "    y.a[31] = 9; x = y; results[0] = x.a[31]; results[1] = text[10]; results[2] = n > 2000000000ULL; }\n");
    ASSERT_NE(i, nullptr);
    ASSERT_EQ(call(i, "f"), SC_CALL_DONE);
    EXPECT_EQ(results[0], 9);
    EXPECT_EQ(results[1], 0);
    EXPECT_EQ(results[2], 1);
}

TEST_F(ScriptEngine, AFaultInsideAScriptComesBackAsACrashedCall) {
    struct fault {
        const char *body;
        const char *says;
    };
    const fault faults[] = {
        {"int *p = 0; *p = 1;", "null or stray pointer"},
        {"results[1] = results[0] / results[0];", "division by zero"},
        {"results[0] = deep(1);", "null or stray pointer"},  // a runaway recursion
    };
    for (const fault &f : faults) {
        scInstance i = instance(std::string("import int results[16];\nint deep(int n) { return deep(n + 1) + 1; }\n"
                                            "void f(void) { ") + f.body + " }\nvoid g(void) { results[2] = 5; }\n");
        ASSERT_NE(i, nullptr);
        EXPECT_EQ(call(i, "f"), SC_CALL_CRASHED) << f.body;
        std::string error = scLast_Error_Text();
        EXPECT_NE(error.find("test.c: the script crashed in f"), std::string::npos) << error;
        EXPECT_NE(error.find(f.says), std::string::npos) << error;
        // A crashed instance is not run again.
        EXPECT_EQ(call(i, "g"), SC_CALL_SKIPPED);
        EXPECT_EQ(results[2], 0);
    }
}

TEST_F(ScriptEngine, TheErrorTextFitsItsBuffer) {
    std::string name(2000, 'a');
    scScript s = compile("import int " + name + "(void);\nvoid f(void) { " + name + "(); }\n");
    EXPECT_EQ(scCreate_Instance(s, nullptr), nullptr);
    EXPECT_EQ(std::strlen(scLast_Error_Text()), SC_ERROR_TEXT_SIZE - 1);
}

// A script that never comes back to the player is ended by a signal's request after the
// watch's patience, with a line naming it: the process ends by that signal, also when it
// keeps calling host functions that do not look at the request. One that keeps calling the
// player's waits is left to the player, which leaves its own way.
TEST_F(ScriptEngine, AScriptThatNeverReturnsIsEndedByASignalsRequest) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    scRegister_Symbol("host_wait", reinterpret_cast<const void *>(&host_wait));
    scRegister_Symbol("host_busy", reinterpret_cast<const void *>(&host_busy));
    scInstance i = instance("import void host_wait(void);\nimport void host_busy(void);\n"
                            "void spin(void) { for (;;) ; }\n"
                            "void busy(void) { for (;;) host_busy(); }\n"
                            "void wait(void) { for (;;) host_wait(); }\n");
    ASSERT_NE(i, nullptr);
    EXPECT_EXIT(
        {
            ::dup2(2, 1);
            ::alarm(10);  // a script the watch missed fails the test instead of hanging it
            scriptwatch::set_patience(200);
            request_soon();
            call(i, "spin");
        },
        ::testing::KilledBySignal(SIGTERM), "test.c: the script did not return from spin\n");
    EXPECT_EXIT(
        {
            ::dup2(2, 1);
            ::alarm(10);
            scriptwatch::set_patience(200);
            request_soon();
            call(i, "busy");
        },
        ::testing::KilledBySignal(SIGTERM), "test.c: the script did not return from busy\n");
    EXPECT_EXIT(
        {
            ::alarm(10);
            scriptwatch::set_patience(200);
            request_soon();
            call(i, "wait");
        },
        ::testing::ExitedWithCode(3), "");
}

}  // namespace
