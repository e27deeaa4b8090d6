// The fault guard around script calls: sigsetjmp at the call, siglongjmp from the fault
// handler, the earlier handlers for every fault that is not a script's.
#include "platform/scripting/scriptguard.h"

#include <csetjmp>
#include <csignal>
#include <pthread.h>

namespace scriptguard {
namespace {

const int fault_signals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL};
constexpr int FAULTS = sizeof fault_signals / sizeof fault_signals[0];
struct sigaction previous[FAULTS];
bool installed = false;

// The jump buffer of the innermost guarded call on this thread (null: none).
thread_local sigjmp_buf *frame = nullptr;

// A signal stack for the thread that installs the guard, so that a fault from a runaway
// recursion, which has used up the thread's own stack, can still be handled.
alignas(16) char signal_stack[64 * 1024];

// A fault: back to the guarded call when there is one on this thread; otherwise the earlier
// handler takes this signal from now on, and the faulting instruction runs again under it (a
// signal that was sent rather than caused is sent again).
void on_fault(int sig, siginfo_t *info, void *) {
    if (frame) siglongjmp(*frame, sig);
    for (int i = 0; i < FAULTS; ++i)
        if (fault_signals[i] == sig) sigaction(sig, &previous[i], nullptr);
    if (info == nullptr || info->si_code <= 0) raise(sig);
}

// Installs the handlers once (and the signal stack, unless the thread has one already).
void install() {
    if (installed) return;
    installed = true;
    stack_t current{};
    if (sigaltstack(nullptr, &current) == 0 && (current.ss_flags & SS_DISABLE)) {
        stack_t ss{};
        ss.ss_sp = signal_stack;
        ss.ss_size = sizeof signal_stack;
        sigaltstack(&ss, nullptr);
    }
    for (int i = 0; i < FAULTS; ++i) {
        struct sigaction act{};
        act.sa_sigaction = on_fault;
        act.sa_flags = SA_SIGINFO | SA_ONSTACK;
        sigemptyset(&act.sa_mask);
        sigaction(fault_signals[i], &act, &previous[i]);
    }
}

}  // namespace

// The mask is not saved at the jump (that would cost a system call on every script call);
// after a fault the one blocked signal is unblocked by hand.
int run(void (*fn)(void *), void *context) {
    install();
    sigjmp_buf here;
    sigjmp_buf *outer = frame;
    int sig = sigsetjmp(here, 0);
    if (sig == 0) {
        frame = &here;
        fn(context);
        frame = outer;
        return 0;
    }
    frame = outer;
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, sig);
    pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
    return sig;
}

// A text for the user: what kind of fault the signal stands for.
const char *describe(int sig) {
    switch (sig) {
    case SIGSEGV: return "a null or stray pointer (segmentation fault)";
    case SIGBUS: return "a stray pointer (bus error)";
    case SIGFPE: return "an arithmetic fault, such as a division by zero";
    case SIGILL: return "an illegal instruction";
    default: return "a fault";
    }
}

// Faults inside the section are not the guarded call's: the frame is put aside meanwhile.
host_section::host_section() : saved_(frame) { frame = nullptr; }
host_section::~host_section() { frame = static_cast<sigjmp_buf *>(saved_); }

}  // namespace scriptguard
