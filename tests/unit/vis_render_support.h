// Helpers of the visualisation's unit tests: Allegro without a display, owned memory
// bitmaps, a scripted random generator and a silent audio engine that counts its decode
// steps.
#pragma once

#include "tests/unit/allegro_once.h"
#include <allegro.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <memory>
#include <vector>

#include "core/engine.h"
#include "vis/vis_state.h"

namespace vis_render_support {

// Allegro without a display: memory bitmaps, palettes and configuration data only.
inline void need_allegro() {
    if (!system_driver) {
        set_uformat(U_ASCII);
        ASSERT_EQ(vorn_test_install_allegro(), 0);
    }
    set_color_depth(8);
}

// A memory bitmap that is destroyed with its owner.
struct bitmap_deleter {
    void operator()(BITMAP *b) const { destroy_bitmap(b); }
};
using bitmap_ptr = std::unique_ptr<BITMAP, bitmap_deleter>;

// An 8-bit memory bitmap of w x h, every pixel `colour`.
inline bitmap_ptr make_bitmap(int w, int h, int colour = 0) {
    bitmap_ptr b(create_bitmap_ex(8, w, h));
    if (b) clear_to_color(b.get(), colour);
    return b;
}

// Pixel (x, y) of an 8-bit memory bitmap.
inline int px(BITMAP *b, int x, int y) { return b->line[y][x]; }

// A random generator that gives the scripted values in order (then 0) and counts every
// draw. While one exists, vorn_gfx_rand is pointed at it.
class scripted_rand {
public:
    explicit scripted_rand(std::vector<int> values = {}) : values_(std::move(values)) {
        current_ = this;
        saved_ = vorn_gfx_rand;
        vorn_gfx_rand = draw;
    }
    ~scripted_rand() {
        vorn_gfx_rand = saved_;
        current_ = nullptr;
    }
    scripted_rand(const scripted_rand &) = delete;
    scripted_rand &operator=(const scripted_rand &) = delete;

    // Number of draws made so far.
    std::size_t draws() const { return next_; }
    // Gives the values from `f(n)` for draw n (0-based) once the script runs out.
    void set_after(int (*f)(std::size_t)) { after_ = f; }

private:
    static int draw() {
        scripted_rand &s = *current_;
        std::size_t n = s.next_++;
        if (n < s.values_.size()) return s.values_[n];
        return s.after_ ? s.after_(n) : 0;
    }
    std::vector<int> values_;
    std::size_t next_ = 0;
    int (*after_)(std::size_t) = nullptr;
    int (*saved_)() = nullptr;
    static inline scripted_rand *current_ = nullptr;
};

// An audio engine that decodes nothing, counts its decode steps and shows a fixed scope
// block (or none). While one exists, audio_engine_current points at it.
class counting_engine {
public:
    explicit counting_engine(uint16_t level = 0x8000, bool with_scope = true) {
        samples_.assign(1024, level);
        record_ = {};
        record_.decode_frame = decode;
        if (with_scope) {
            record_.scope_length = 1024;
            record_.scope_left = samples_.data();
            record_.scope_right = samples_.data();
        }
        saved_ = audio_engine_current;
        audio_engine_current = &record_;
        steps_ = 0;
    }
    ~counting_engine() { audio_engine_current = saved_; }
    counting_engine(const counting_engine &) = delete;
    counting_engine &operator=(const counting_engine &) = delete;

    // Decode steps made since this engine was made current.
    static int steps() { return steps_; }

private:
    static int decode() {
        ++steps_;
        return 0;
    }
    std::vector<uint16_t> samples_;
    audio_engine record_{};
    audio_engine *saved_ = nullptr;
    static inline int steps_ = 0;
};

}  // namespace vis_render_support
