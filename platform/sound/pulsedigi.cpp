// The PulseAudio digital driver: Allegro's mixer writing into a libpulse playback stream.
#include "platform/sound/pulsedigi.h"

#include "platform/sound/bgman.h"
#include "platform/system/terminal.h"
#include "platform/system/wake.h"

#include <allegro.h>
#include <allegro/internal/aintern.h>
#include <allegro/platform/aintunix.h>
#include <pulse/pulseaudio.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

namespace pulsedigi {

const char lost_message[] = "\nThe connection to the PulseAudio sound server was lost: vorn stops.\n";

namespace {

constexpr int CHANNELS = 2;
constexpr size_t FRAGMENT_BYTES = static_cast<size_t>(FRAGMENT_FRAMES) * CHANNELS * sizeof(int16_t);
// How long a server may take to answer a connection or a new stream, in milliseconds.
constexpr int ANSWER_MS = 3000;
// How long the stream waits for the first voice's stream to be filled before it starts anyway
// (a voice that no stream feeds), in microseconds.
constexpr int START_GRACE_US = 250000;

// One connection to the server, with the loop thread that serves it.
struct connection {
    pa_threaded_mainloop *loop = nullptr;
    pa_context *context = nullptr;
    pa_stream *stream = nullptr;
    pa_io_event *start_event = nullptr;
};

connection conn;
int start_pipe[2] = {-1, -1};         // the first voice's start, from any thread to the loop
std::atomic<bool> voice_started{false};
std::atomic<bool> start_sent{false};  // the loop was told to start the stream
std::atomic<int> buffers_filled{0};   // stream buffers handed back since the first voice
bool playing = false;                 // the stream was filled and uncorked (loop thread)
pa_time_event *grace_event = nullptr;
std::atomic<bool> closing{false};     // our own exit: states that follow are no loss
int16_t spare[FRAGMENT_FRAMES * CHANNELS];  // a fragment when the server's block is too small
DIGI_DRIVER driver;

// Sets Allegro's error text.
void set_error(const char *text) { ustrzcpy(allegro_error, ALLEGRO_ERROR_SIZE, text); }

// The server went away while sound was installed: the terminal back, one line, exit 255.
// Exit handlers are left out: Allegro's would stop this very loop thread from inside it.
void lost() { terminal::exit_at_once(lost_message, 255); }

// Context and stream states: wakes whoever waits for an answer; a failure after start-up
// is a lost server.
void on_context_state(pa_context *c, void *) {
    const pa_context_state_t s = pa_context_get_state(c);
    if (!PA_CONTEXT_IS_GOOD(s) && !closing.load() && _sound_installed) lost();
    pa_threaded_mainloop_signal(conn.loop, 0);
}

void on_stream_state(pa_stream *st, void *) {
    const pa_stream_state_t s = pa_stream_get_state(st);
    if (!PA_STREAM_IS_GOOD(s) && !closing.load() && _sound_installed) lost();
    pa_threaded_mainloop_signal(conn.loop, 0);
}

// Mixes one fragment into the server's block (or into the spare one when the block is too
// small) under the background manager's lock, checks the watched streams and writes it.
void write_fragment() {
    void *data = nullptr;
    size_t n = FRAGMENT_BYTES;
    if (pa_stream_begin_write(conn.stream, &data, &n) < 0 || !data || n < FRAGMENT_BYTES) {
        if (data) pa_stream_cancel_write(conn.stream);
        data = spare;
    }
    bgman::lock_round();
    _mix_some_samples(reinterpret_cast<uintptr_t>(data), 0, TRUE);
    wake::check_streams();
    bgman::unlock_round();
    pa_stream_write(conn.stream, data, FRAGMENT_BYTES, nullptr, 0, PA_SEEK_RELATIVE);
}

// Fills what the server has room for, in whole fragments (the rest waits for the next
// request). Nothing is mixed before the stream was started.
void fill() {
    if (!playing || !conn.stream) return;
    size_t room = pa_stream_writable_size(conn.stream);
    if (room == static_cast<size_t>(-1)) return;
    while (room >= FRAGMENT_BYTES) {
        write_fragment();
        room -= FRAGMENT_BYTES;
    }
}

// The server asks for data.
void on_write(pa_stream *, size_t, void *) { fill(); }

// Fills the server's buffer and uncorks the stream: the sound begins at once.
void begin_playing() {
    if (playing || !conn.stream) return;
    playing = true;
    fill();
    if (pa_operation *op = pa_stream_cork(conn.stream, 0, nullptr, nullptr)) pa_operation_unref(op);
}

// The first voice's stream was not filled in time: the stream starts all the same.
void on_grace(pa_mainloop_api *, pa_time_event *, const struct timeval *, void *) { begin_playing(); }

// A byte on the pipe: 'v' when the first voice started (the grace time begins), 's' once its
// stream holds data in every buffer, so that the first request, which mixes the whole
// buffer of the server at once, mixes only what was filled.
void on_start(pa_mainloop_api *api, pa_io_event *, int fd, pa_io_event_flags_t, void *) {
    char buf[16];
    bool start = false;
    ssize_t n;
    while ((n = ::read(fd, buf, sizeof buf)) > 0)
        start = start || std::memchr(buf, 's', static_cast<size_t>(n)) != nullptr;
    if (start) {
        begin_playing();
    } else if (!grace_event && !playing) {
        timeval when;
        pa_timeval_add(pa_gettimeofday(&when), START_GRACE_US);
        grace_event = api->time_new(api, &when, on_grace, nullptr);
    }
}

// Sends a byte to the loop thread.
void tell_loop(char c) {
    if (start_pipe[1] < 0) return;
    ssize_t n = ::write(start_pipe[1], &c, 1);
    (void)n;
}

// Waits on the loop (its lock held) until `ready` says yes or no, or the deadline passes.
// Returns whether it said yes.
template <typename F>
bool wait_until(F ready) {
    timespec start;
    clock_gettime(CLOCK_MONOTONIC, &start);
    for (;;) {
        const int r = ready();
        if (r != 0) return r > 0;
        timespec now;
        clock_gettime(CLOCK_MONOTONIC, &now);
        const long long ms = (now.tv_sec - start.tv_sec) * 1000LL + (now.tv_nsec - start.tv_nsec) / 1000000;
        if (ms > ANSWER_MS) return false;
        pa_threaded_mainloop_unlock(conn.loop);
        ::usleep(5000);  // the state callbacks signal, but a short nap also covers a silent server
        pa_threaded_mainloop_lock(conn.loop);
    }
}

// Ends the connection and its loop thread; safe on a half-made one.
void close_connection() {
    closing = true;
    if (conn.loop) {
        pa_threaded_mainloop_lock(conn.loop);
        if (conn.start_event) pa_threaded_mainloop_get_api(conn.loop)->io_free(conn.start_event);
        conn.start_event = nullptr;
        if (grace_event) pa_threaded_mainloop_get_api(conn.loop)->time_free(grace_event);
        grace_event = nullptr;
        if (conn.stream) {
            pa_stream_set_write_callback(conn.stream, nullptr, nullptr);
            pa_stream_set_state_callback(conn.stream, nullptr, nullptr);
            pa_stream_disconnect(conn.stream);
            pa_stream_unref(conn.stream);
            conn.stream = nullptr;
        }
        if (conn.context) {
            pa_context_set_state_callback(conn.context, nullptr, nullptr);
            pa_context_disconnect(conn.context);
            pa_context_unref(conn.context);
            conn.context = nullptr;
        }
        pa_threaded_mainloop_unlock(conn.loop);
        pa_threaded_mainloop_stop(conn.loop);
        pa_threaded_mainloop_free(conn.loop);
        conn.loop = nullptr;
    }
    for (int &fd : start_pipe) {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
}

// Starts a loop thread (with every signal blocked in it: they belong to the foreground) and
// connects to the server, never starting one. Returns false, with the error text set, when no
// server answers.
bool open_connection() {
    closing = false;
    conn.loop = pa_threaded_mainloop_new();
    if (!conn.loop) {
        set_error("Can not create a PulseAudio main loop");
        return false;
    }
    conn.context = pa_context_new(pa_threaded_mainloop_get_api(conn.loop), "vorn");
    if (!conn.context) {
        set_error("Can not create a PulseAudio context");
        return false;
    }
    pa_context_set_state_callback(conn.context, on_context_state, nullptr);
    sigset_t all, old;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, &old);
    const int started = pa_threaded_mainloop_start(conn.loop);
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
    if (started < 0) {
        set_error("Can not start the PulseAudio main loop");
        return false;
    }
    pa_threaded_mainloop_lock(conn.loop);
    bool ok = pa_context_connect(conn.context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) >= 0;
    if (ok) {
        ok = wait_until([] {
            const pa_context_state_t s = pa_context_get_state(conn.context);
            return s == PA_CONTEXT_READY ? 1 : PA_CONTEXT_IS_GOOD(s) ? 0 : -1;
        });
    }
    pa_threaded_mainloop_unlock(conn.loop);
    if (!ok) set_error("No PulseAudio sound server answers");
    return ok;
}

// The mixer's rate: the one asked for in the settings ([sound] sound_freq), else 44100 Hz.
int mixer_rate() { return _sound_freq > 0 ? _sound_freq : 44100; }

// Makes the corked playback stream and waits until the server has it. Loop lock held.
bool open_stream() {
    const pa_sample_spec spec{PA_SAMPLE_S16LE, static_cast<uint32_t>(mixer_rate()), CHANNELS};
    conn.stream = pa_stream_new(conn.context, "vorn", &spec, nullptr);
    if (!conn.stream) return false;
    pa_stream_set_state_callback(conn.stream, on_stream_state, nullptr);
    pa_stream_set_write_callback(conn.stream, on_write, nullptr);
    pa_buffer_attr attr;
    attr.maxlength = static_cast<uint32_t>(-1);
    attr.tlength = static_cast<uint32_t>(pa_usec_to_bytes(TARGET_US, &spec));
    attr.prebuf = static_cast<uint32_t>(FRAGMENT_BYTES);  // after an underrun, play on at once
    attr.minreq = static_cast<uint32_t>(pa_usec_to_bytes(REQUEST_US, &spec));
    attr.fragsize = static_cast<uint32_t>(-1);
    const auto flags = static_cast<pa_stream_flags_t>(PA_STREAM_ADJUST_LATENCY | PA_STREAM_START_CORKED);
    if (pa_stream_connect_playback(conn.stream, nullptr, &attr, flags, nullptr, nullptr) < 0) return false;
    return wait_until([] {
        const pa_stream_state_t s = pa_stream_get_state(conn.stream);
        return s == PA_STREAM_READY ? 1 : PA_STREAM_IS_GOOD(s) ? 0 : -1;
    });
}

// Whether a server answers (it is asked and left again).
int detect(int input) {
    if (input) return FALSE;
    const bool ok = open_connection();
    close_connection();
    return ok ? TRUE : FALSE;
}

// Connects, starts Allegro's mixer (16-bit stereo) and makes the stream.
int init(int input, int voices) {
    if (input) {
        set_error("Input is not supported");
        return -1;
    }
    voice_started = false;
    start_sent = false;
    buffers_filled = 0;
    playing = false;
    if (!open_connection()) {
        close_connection();
        return -1;
    }
    driver.voices = voices;
    if (_mixer_init(FRAGMENT_FRAMES * CHANNELS, mixer_rate(), TRUE, TRUE, &driver.voices) != 0) {
        set_error("Can not initialise the software mixer");
        close_connection();
        return -1;
    }
    _sound_bits = 16;
    _sound_stereo = TRUE;
    _sound_freq = mixer_rate();
    if (::pipe2(start_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        set_error("Can not create a pipe");
        _mixer_exit();
        close_connection();
        return -1;
    }
    pa_threaded_mainloop_lock(conn.loop);
    bool ok = open_stream();
    if (ok) {
        conn.start_event = pa_threaded_mainloop_get_api(conn.loop)->io_new(
            pa_threaded_mainloop_get_api(conn.loop), start_pipe[0], PA_IO_EVENT_INPUT, on_start, nullptr);
        ok = conn.start_event != nullptr;
    }
    pa_threaded_mainloop_unlock(conn.loop);
    if (!ok) {
        set_error("The PulseAudio sound server refused a playback stream");
        _mixer_exit();
        close_connection();
        return -1;
    }
    return 0;
}

// Closes the stream and the connection, then the mixer.
void exit_driver(int input) {
    if (input) return;
    close_connection();
    _mixer_exit();
}

// Frames of a stream half (Allegro's audio streams size their halves by it).
int buffer_size() { return HALF_FRAMES; }

// Starts a voice; the first one starts the grace time of the server's stream.
void start_voice(int voice) {
    _mixer_start_voice(voice);
    if (!voice_started.exchange(true)) tell_loop('v');
}

// The driver record: Allegro's mixer behind every voice call.
DIGI_DRIVER make_driver() {
    DIGI_DRIVER d{};
    d.id = AL_ID('P', 'U', 'L', 'S');
    d.name = d.desc = d.ascii_name = "PulseAudio";
    d.max_voices = MIXER_MAX_SFX;
    d.def_voices = MIXER_DEF_SFX;
    d.detect = detect;
    d.init = init;
    d.exit = exit_driver;
    d.buffer_size = buffer_size;
    d.init_voice = _mixer_init_voice;
    d.release_voice = _mixer_release_voice;
    d.start_voice = start_voice;
    d.stop_voice = _mixer_stop_voice;
    d.loop_voice = _mixer_loop_voice;
    d.get_position = _mixer_get_position;
    d.set_position = _mixer_set_position;
    d.get_volume = _mixer_get_volume;
    d.set_volume = _mixer_set_volume;
    d.ramp_volume = _mixer_ramp_volume;
    d.stop_volume_ramp = _mixer_stop_volume_ramp;
    d.get_frequency = _mixer_get_frequency;
    d.set_frequency = _mixer_set_frequency;
    d.sweep_frequency = _mixer_sweep_frequency;
    d.stop_frequency_sweep = _mixer_stop_frequency_sweep;
    d.get_pan = _mixer_get_pan;
    d.set_pan = _mixer_set_pan;
    d.sweep_pan = _mixer_sweep_pan;
    d.stop_pan_sweep = _mixer_stop_pan_sweep;
    d.set_echo = _mixer_set_echo;
    d.set_tremolo = _mixer_set_tremolo;
    d.set_vibrato = _mixer_set_vibrato;
    return d;
}

}  // namespace

int driver_id() { return AL_ID('P', 'U', 'L', 'S'); }

void register_driver() {
    driver = make_driver();
    _unix_register_digi_driver(driver_id(), &driver, TRUE, TRUE);
}

bool installed() { return digi_driver && digi_driver->id == driver_id(); }

void buffer_filled(const AUDIOSTREAM *stream) {
    if (!stream || start_sent.load() || !voice_started.load() || !installed()) return;
    if (buffers_filled.fetch_add(1) + 1 >= 2 * stream->bufcount && !start_sent.exchange(true)) tell_loop('s');
}

}  // namespace pulsedigi
