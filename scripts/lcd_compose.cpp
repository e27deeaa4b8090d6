// The LCD's two rows, composed column by column from the player state.
#include "scripts/host.h"

#include "core/engine.h"
#include "core/options.h"
#include "core/state.h"
#include "scripts/scripts.h"

#include <algorithm>
#include <cstring>

// Four columns at the least hold the three symbols and one of the name, or "vorn"; the rows
// hold 40 characters at the most.
int lcd_width_held(int width) { return std::clamp(width, 4, static_cast<int>(sizeof lcd_line[0]) - 1); }

// Row 0: the scroll window over lcd_scroll_text (columns 0 to w-4; bytes up to 32 show as
// blanks, bytes 128 to 255 as they are), then the continuous, random and surround symbols.
// Row 1: five characters of the elapsed (or remaining) time, a blank, six characters of
// vorn_status, blanks, and at the right end "vorn" or the typed digits. The time, status and
// symbol bytes are copied as they are, so a 0 among them ends the row there for the script.
// The width is held here as well (lcd_width_held), since the script may write
// lcd_display_width; with fewer columns than typed digits the last digits typed are shown.
void lcd_compose_lines() {
    const int w = lcd_width_held(lcd_display_width);
    char *row0 = lcd_line[0];
    char *row1 = lcd_line[1];

    const auto *text = reinterpret_cast<const unsigned char *>(lcd_scroll_text);
    const int length = static_cast<int>(strnlen(lcd_scroll_text, sizeof lcd_scroll_text));
    const int pos = std::max(0, lcd_scroll_pos.load());
    for (int i = 0; i <= w - 4; ++i) {
        int at = pos + i;
        row0[i] = at < length && text[at] > 32 ? static_cast<char>(text[at]) : ' ';
    }
    row0[w - 3] = continuous_play ? lcd_continuous_symbol : ' ';
    row0[w - 2] = vorn_random_play ? lcd_random_symbol : ' ';
    row0[w - 1] = audio_engine_current && audio_engine_current->surround ? lcd_surround_symbol : ' ';
    row0[w] = '\0';

    std::memset(row1, ' ', static_cast<std::size_t>(w));
    const char *time = show_time_remaining ? vorn_time_remaining : vorn_time;
    for (int i = 0; i < 5 && i < w; ++i) row1[i] = time[i];
    for (int i = 0; i < 6 && 6 + i < w; ++i) row1[6 + i] = vorn_status[i];
    if (track_sel_pos <= 0) {
        std::memcpy(row1 + w - 4, "vorn", 4);
    } else {
        const int typed = std::min(track_sel_pos, 7);
        const int shown = std::min(typed, w);
        for (int k = 0; k < shown; ++k) row1[w - shown + k] = vorn_selection_buffer[typed - shown + k];
    }
    row1[w] = '\0';
}
