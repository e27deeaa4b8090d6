// The waveform step of a frame: 256 points of the music drawn into the work picture, each
// after one decode step of the current audio engine so that the output stream stays fed
// while the frame is drawn. Eleven shapes: dots, solid bars, polar circles and laser lines
// about one or several centres, corner lines, concentric circles and random blobs.
#include <cmath>

#include "core/engine.h"
#include "vis/vis_internal.h"
#include "vis/vis_state.h"

namespace {

// Points per frame, the scope element step between them and the first column they use.
constexpr int POINTS = 256;
constexpr int SAMPLE_STEP = 4;
constexpr int FIRST_COLUMN = 32;
// The level of a silent sample (0x8000 >> 9).
constexpr int SILENT_LEVEL = 64;

// Degrees to radians with the visualisation's own value of pi.
double rad(double degrees) { return degrees / 180.0 * 3.142; }

// Level 0..127 of scope element `index`: the sample shifted right by 9. A missing block
// or an element beyond the block's length reads as silence.
int level(const uint16_t *samples, int length, int index)
{
    if (!samples || index >= length)
        return SILENT_LEVEL;
    return samples[index] >> 9;
}

// The sine and cosine of one angle in degrees, worked out once for all the centres and
// rays of a point.
struct direction {
    double sin, cos;
    explicit direction(double a) : sin(std::sin(rad(a))), cos(std::cos(rad(a))) {}
};

// The end point of a polar ray of lengths (lx, ly) in direction d about (cx, cy).
void polar(int cx, int cy, int lx, int ly, const direction &d, int &px, int &py)
{
    px = static_cast<int>(cx + lx * d.sin);
    py = static_cast<int>(cy + ly * d.cos);
}

// What a point leaves for the next points of its frame: the colour of the last concentric
// circle drawn (-1 before the first). A circle's radius follows from its colour, so a circle of
// the colour just drawn is the same circle again, and redrawing it changes no pixel.
struct frame_points {
    int last_circle = -1;
};

// Draws point i of waveform `waveform` with the levels L and R at the current angle.
void draw_point(BITMAP *bmp, int waveform, int i, int L, int R, frame_points &frame)
{
    const int x = i + FIRST_COLUMN;
    const int Lh = L / 2;
    const int Rh = R / 2;
    const double a = gfx_angle;
    int px, py;

    switch (waveform) {
    case 0:  // DOTS
        putpixel(bmp, x, L + 37, VORN_GFX_TOP_COLOUR);
        putpixel(bmp, x, R + 37, VORN_GFX_TOP_COLOUR);
        break;
    case 1:  // SOLID
        vline(bmp, x, 100, L + 37, 2 * L);
        vline(bmp, x, 100, R + 37, 2 * R);
        break;
    case 2:  // CIRCLE
        polar(160, 100, Lh, Rh, direction(a), px, py);
        putpixel(bmp, px, py, VORN_GFX_TOP_COLOUR);
        break;
    case 3:  // LASER
        polar(160, 100, Lh, Rh, direction(a), px, py);
        _vorn_gfx_line(bmp, 160, 100, px, py, L + R);
        break;
    case 4:  // DUALHORIZONTAL
        putpixel(bmp, x, L + 18, VORN_GFX_TOP_COLOUR);
        putpixel(bmp, x, R + 55, VORN_GFX_TOP_COLOUR);
        break;
    case 5: {  // MULTICIRCLE
        static const int centres[3][2] = {{80, 100}, {240, 100}, {160, 100}};
        const direction d(a);
        for (const auto &c : centres) {
            polar(c[0], c[1], Lh, Rh, d, px, py);
            putpixel(bmp, px, py, VORN_GFX_TOP_COLOUR);
        }
        break;
    }
    case 6: {  // MULTILASER
        static const int centres[5][2] = {{160, 100}, {80, 100}, {240, 100}, {160, 50}, {160, 150}};
        const direction d(a);
        for (const auto &c : centres) {
            polar(c[0], c[1], Lh, Rh, d, px, py);
            _vorn_gfx_line(bmp, c[0], c[1], px, py, L + R);
        }
        break;
    }
    case 7:  // CORNERS
        _vorn_gfx_line(bmp, x, L, 320 - x, 200 - R, L + R);
        break;
    case 8:  // SPINLINES
        polar(160, 100, L, R, direction(a), px, py);
        _vorn_gfx_line(bmp, 160, 100, px, py, VORN_GFX_TOP_COLOUR);
        polar(160, 100, L, R, direction(a + 180.0), px, py);
        _vorn_gfx_line(bmp, 160, 100, px, py, 128);
        break;
    case 9:  // CONCENTRIC
        if (L + R != frame.last_circle) {
            _vorn_gfx_circle(bmp, 160, 100, (L + R) / 2, L + R);
            frame.last_circle = L + R;
        }
        break;
    case 10: {  // BLOBS
        const int r = vorn_gfx_rand();
        circlefill(bmp, x, 50 + (r % 200) / 2, (L + R) / 64, L + R);
        break;
    }
    default:
        break;
    }
}

// Moves the shared angle on after a point: a full turn per frame for the circles and
// lasers, 25.6 degrees per frame for the spinning lines. Stored back in single precision.
void advance_angle(int waveform)
{
    switch (waveform) {
    case 2: case 3: case 5: case 6:
        gfx_angle = static_cast<float>(static_cast<double>(gfx_angle) + 1.40625);
        break;
    case 8:
        gfx_angle = static_cast<float>(static_cast<double>(gfx_angle) + 0.1);
        break;
    default:
        break;
    }
}

}  // namespace

// Takes the current engine's scope pointers and length (no engine: silence).
vorn_gfx_scope _vorn_gfx_take_scope()
{
    const audio_engine *engine = audio_engine_current;
    if (!engine)
        return {nullptr, nullptr, 0};
    return {engine->scope_left, engine->scope_right, engine->scope_length};
}

// The waveform step. The pointers taken at the start of the frame serve all 256 points;
// the samples behind them are read after each point's decode step, so what a step writes
// there reaches the points after it. Only elements below the frame's scope length are read.
void _vorn_gfx_draw_waveform(const vorn_gfx_scope &scope)
{
    BITMAP *bmp = gfx_work_buffer;
    const int waveform = gfx_waveform;
    frame_points frame;

    for (int i = 0; i < POINTS; i++) {
        if (audio_engine *engine = audio_engine_current) {
            if (engine->decode_frame)
                engine->decode_frame();
        }
        const int index = SAMPLE_STEP * i;
        const int L = level(scope.left, scope.length, index);
        const int R = level(scope.right, scope.length, index);
        if (bmp)
            draw_point(bmp, waveform, i, L, R, frame);
        advance_angle(waveform);
    }
}
