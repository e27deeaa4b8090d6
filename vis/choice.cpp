// Choosing the waveform and the image modifier among the enabled ones, by the two rules the
// player has: when the visualisation starts, a draw repeated until it hits an enabled entry;
// at each track start and on a beat, a random start that steps on to the next enabled entry.
// Every draw comes from vorn_gfx_rand, the program's one random sequence.
#include "vis/vis_internal.h"
#include "vis/vis_state.h"

// Draws among the enabled entries until one is hit; a group with nothing enabled would
// never be left, so it gives entry 0 without drawing.
int _vorn_gfx_draw_enabled(const int *enabled, int count) {
    bool any = false;
    for (int i = 0; i < count; i++) any = any || enabled[i] != 0;
    if (!any) return 0;

    int choice;
    do {
        choice = vorn_gfx_rand() % count;
    } while (!enabled[choice]);
    return choice;
}

// Moves `index` forward (cyclically, over `count` entries) to the first enabled entry. With
// none enabled the index becomes 0, so that a settings file that disables everything cannot
// hang the player in an endless search.
int vorn_gfx_next_enabled(int index, const int *enabled, int count) {
    for (int tries = 0; tries < count; ++tries) {
        if (enabled[index]) return index;
        index = (index + 1) % count;
    }
    return 0;
}

// A random waveform stepped on to an enabled one; then, drawn anew or not, the modifier
// stepped on to an enabled one.
void vorn_gfx_step_choice(int draw_modifier) {
    gfx_waveform =
        vorn_gfx_next_enabled(vorn_gfx_rand() % VORN_WAVEFORMS, gfx_waveform_enabled, VORN_WAVEFORMS);
    if (draw_modifier) gfx_modifier = vorn_gfx_rand() % VORN_MODIFIERS;
    gfx_modifier = vorn_gfx_next_enabled(gfx_modifier, gfx_modifier_enabled, VORN_MODIFIERS);
}
