// The signal handlers: requests for the loops, job control, the width, and the fatal ones.
#include "platform/system/signals.h"

#include "platform/system/terminal.h"
#include "platform/system/wake.h"

#include <cerrno>
#include <csignal>
#include <pthread.h>

namespace signals {
namespace {

// The signals that only ask the loops to end.
const int requests[] = {SIGTERM, SIGINT, SIGHUP, SIGPIPE, SIGUSR1, SIGALRM};

// The fatal ones and the handler each had before install().
struct fatal_signal {
    int sig;
    struct sigaction before;
};
fatal_signal fatal[] = {{SIGSEGV, {}}, {SIGBUS, {}}, {SIGFPE, {}}, {SIGILL, {}}, {SIGABRT, {}}};

// The signals hold() keeps back until install(): the requests and SIGQUIT.
sigset_t held_set() {
    sigset_t set;
    sigemptyset(&set);
    for (int sig : requests) sigaddset(&set, sig);
    sigaddset(&set, SIGQUIT);
    return set;
}

void on_request(int sig) { wake::request_signal(sig); }

// Restores the terminal and ends the process by SIGQUIT's default action, without the
// library's shutdown: the signal may have come inside malloc or an X call.
void on_quit(int sig) {
    terminal::restore();
    raise_default(sig);
}

void set_handler(int sig, void (*handler)(int), int flags);

// Restores the terminal, then hands the signal on to the handler it had before, or to the
// default action, and raises it again.
void on_fatal(int sig) {
    terminal::restore();
    for (fatal_signal &f : fatal) {
        if (f.sig != sig) continue;
        sigaction(sig, &f.before, nullptr);
        break;
    }
    raise(sig);
}

// Gives the terminal back and stops; once continued (the SIGCONT handler has run by then)
// the handler is in place again for the next Ctrl+Z.
void on_stop(int) {
    const int saved = errno;
    terminal::suspend();
    raise_default(SIGTSTP);
    set_handler(SIGTSTP, on_stop, SA_RESTART);
    errno = saved;
}

void on_continue(int) {
    terminal::resume();
    wake::notify();
}

void on_resize(int) {
    terminal::note_resize();
    wake::notify();
}

// The signals a program keeps ignored when it was started with them ignored, as nohup (SIGHUP)
// and a shell's background jobs (SIGINT, SIGQUIT) rely on; and which of them were. Noted
// before main runs: allegro_init puts its own handlers in for them.
const int keep_ignored[] = {SIGHUP, SIGINT, SIGQUIT};
bool was_ignored[sizeof keep_ignored / sizeof keep_ignored[0]] = {};

void note_ignored() {
    for (std::size_t i = 0; i < sizeof keep_ignored / sizeof keep_ignored[0]; ++i) {
        struct sigaction now{};
        was_ignored[i] = sigaction(keep_ignored[i], nullptr, &now) == 0 && now.sa_handler == SIG_IGN;
    }
}
[[maybe_unused]] const bool ignored_noted = (note_ignored(), true);

// True when `sig` was ignored when the program started.
bool ignored_at_start(int sig) {
    for (std::size_t i = 0; i < sizeof keep_ignored / sizeof keep_ignored[0]; ++i)
        if (keep_ignored[i] == sig) return was_ignored[i];
    return false;
}

// Installs `handler` for `sig`.
void set_handler(int sig, void (*handler)(int), int flags) {
    struct sigaction act{};
    act.sa_handler = handler;
    sigemptyset(&act.sa_mask);
    act.sa_flags = flags;
    sigaction(sig, &act, nullptr);
}

}  // namespace

void raise_default(int sig) {
    struct sigaction dfl{};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    sigaction(sig, &dfl, nullptr);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, sig);
    pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
    raise(sig);
}

// Blocks the held set in the calling thread; threads started later inherit the mask.
void hold() {
    const sigset_t set = held_set();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

void install() {
    static bool installed = false;
    if (installed) return;  // a second time would hand the fatal signals on to themselves
    installed = true;
    wake::init();
    // Asked once here, so that no signal handler is the first to ask.
    (void)terminal::escapes();
    (void)terminal::stdin_is_tty();
    for (int sig : requests) set_handler(sig, ignored_at_start(sig) ? SIG_IGN : on_request, SA_RESTART);
    set_handler(SIGTSTP, on_stop, SA_RESTART);
    set_handler(SIGCONT, on_continue, SA_RESTART);
    set_handler(SIGWINCH, on_resize, SA_RESTART);
    for (fatal_signal &f : fatal) {
        if (ignored_at_start(f.sig)) {
            set_handler(f.sig, SIG_IGN, 0);
            f.sig = 0;  // ignored again; nothing to hand on
            continue;
        }
        struct sigaction act{};
        act.sa_handler = on_fatal;
        sigemptyset(&act.sa_mask);
        sigaction(f.sig, &act, &f.before);
    }
    set_handler(SIGQUIT, ignored_at_start(SIGQUIT) ? SIG_IGN : on_quit, 0);
    // A signal that came while they were held is taken now, by the handlers above (an
    // ignored one is dropped).
    const sigset_t set = held_set();
    pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
}

}  // namespace signals
