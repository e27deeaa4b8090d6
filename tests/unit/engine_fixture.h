// Shared helpers of the engine tests: MPEG fixtures made with sox, lame and twolame in a
// private temporary folder, hostile files written byte by byte, and a pitch measurement.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace engine_fixture {

// The folder for this test run's fixtures, removed at the end of the run.
inline const std::string &dir() {
    struct holder {
        std::string path;
        pid_t owner = getpid();  // a death test's child must not remove the parent's files
        holder() {
            char tmpl[] = "/tmp/vorn-engine-XXXXXX";
            const char *p = mkdtemp(tmpl);
            path = p ? p : "/tmp";
        }
        ~holder() {
            std::error_code ec;
            if (path != "/tmp" && getpid() == owner) std::filesystem::remove_all(path, ec);
        }
    };
    static holder h;
    return h.path;
}

// Runs a shell command quietly; true when it succeeded.
inline bool run(const std::string &cmd) { return std::system((cmd + " >/dev/null 2>&1").c_str()) == 0; }

struct tone_spec {
    int rate = 44100;      // Hz
    int channels = 2;      // 1 or 2
    int layer = 3;         // 2 (twolame) or 3 (lame)
    bool vbr = false;      // layer III only
    double seconds = 2.0;
    double freq = 440.0;   // Hz; 0 for silence
    double right_freq = 0; // a different tone on the right channel (stereo only), 0 for the same
};

// An MPEG file holding a sine tone; made once per spec and kept for the run. "" on failure.
inline std::string tone(const tone_spec &t) {
    static std::map<std::string, std::string> made;
    char key[160];
    std::snprintf(key, sizeof key, "tone_%d_%d_l%d_%s_%g_%g_%g", t.rate, t.channels, t.layer, t.vbr ? "vbr" : "cbr",
                  t.seconds, t.freq, t.right_freq);
    auto it = made.find(key);
    if (it != made.end()) return it->second;
    const std::string wav = dir() + "/" + key + ".wav";
    const std::string out = dir() + "/" + key + (t.layer == 2 ? ".mp2" : ".mp3");
    char synth[200];
    if (t.freq <= 0)
        std::snprintf(synth, sizeof synth, "trim 0 %g", t.seconds);
    else if (t.channels == 2 && t.right_freq > 0)
        std::snprintf(synth, sizeof synth, "synth %g sine %g sine %g gain -6", t.seconds, t.freq, t.right_freq);
    else
        std::snprintf(synth, sizeof synth, "synth %g sine %g gain -6", t.seconds, t.freq);
    char cmd[600];
    std::snprintf(cmd, sizeof cmd, "sox -q -n -r %d -c %d -b 16 '%s' %s", t.rate, t.channels, wav.c_str(), synth);
    if (!run(cmd)) return "";
    const char *mode = t.channels == 1 ? "-m m" : "";
    const int kbps = t.rate < 32000 ? 64 : 128;
    if (t.layer == 3)
        std::snprintf(cmd, sizeof cmd, "lame --quiet --noreplaygain %s %s '%s' '%s'",
                      t.vbr ? "-V 4" : (std::string("-b ") + std::to_string(kbps)).c_str(), mode, wav.c_str(),
                      out.c_str());
    else
        std::snprintf(cmd, sizeof cmd, "twolame --quiet %s -b %d '%s' '%s'", mode, t.rate < 32000 ? 64 : 192,
                      wav.c_str(), out.c_str());
    const bool ok = run(cmd);
    std::filesystem::remove(wav);
    if (!ok) return "";
    made[key] = out;
    return out;
}

// The bytes of a file.
inline std::vector<unsigned char> read_file(const std::string &path) {
    std::ifstream f(path, std::ios::binary);
    return std::vector<unsigned char>((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

// Writes bytes into a fixture file of that name; its path.
inline std::string write_file(const std::string &name, const std::vector<unsigned char> &bytes) {
    const std::string path = dir() + "/" + name;
    std::ofstream f(path, std::ios::binary);
    f.write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
}

// The hostile files both engines must survive, made from a good 2-second stereo tone.
struct hostile_file {
    const char *what;
    std::string path;
};
inline std::vector<hostile_file> hostile_files() {
    const std::vector<unsigned char> good = read_file(tone({}));
    std::vector<hostile_file> out;
    out.push_back({"empty file", write_file("empty.mp3", {})});
    out.push_back({"truncated in a frame", write_file("truncated.mp3",
                   std::vector<unsigned char>(good.begin(), good.begin() + static_cast<long>(good.size() / 3) + 17))});
    std::vector<unsigned char> junk = good;
    uint32_t seed = 12345;
    for (size_t i = junk.size() / 3; i < junk.size() / 3 + 4000 && i < junk.size(); ++i) {
        seed = seed * 1103515245u + 12345u;
        junk[i] = static_cast<unsigned char>(seed >> 16);
    }
    out.push_back({"junk in the middle", write_file("junk.mp3", junk)});
    std::vector<unsigned char> noise(100000);
    for (auto &b : noise) {
        seed = seed * 1103515245u + 12345u;
        b = static_cast<unsigned char>(seed >> 16);
    }
    out.push_back({"random bytes", write_file("random.mp3", noise)});
    // An ID3v2 header that claims 200 MB (syncsafe 0x0BEBC200) in front of a short file.
    std::vector<unsigned char> id3 = {'I', 'D', '3', 3, 0, 0, 0x5F, 0x2F, 0x04, 0x00};
    id3.insert(id3.end(), good.begin(), good.begin() + 2000);
    out.push_back({"ID3v2 tag claiming 200 MB", write_file("huge_id3.mp3", id3)});
    out.push_back({"missing file", dir() + "/no_such_file.mp3"});
    return out;
}

// Frequency of a steady tone from its rising zero crossings (interpolated), over
// samples[start, end) of one channel taken every `step` values (2 for interleaved stereo).
inline double frequency(const std::vector<int16_t> &pcm, size_t start, size_t end, int step, double rate) {
    double first = -1, last = -1;
    int count = 0;
    for (size_t i = start + step; i < end && i < pcm.size(); i += step) {
        const double a = pcm[i - step], b = pcm[i];
        if (a < 0 && b >= 0) {
            const double at = static_cast<double>((i - step) / step) + (-a) / (b - a);
            if (first < 0) first = at;
            last = at;
            ++count;
        }
    }
    if (count < 3) return 0;
    return (count - 1) * rate / (last - first);
}

}  // namespace engine_fixture
