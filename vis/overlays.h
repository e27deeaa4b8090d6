// Helpers of the text overlays that the status page shares.
#pragma once

// The scrolling title from the character at `pos` on: a pointer into `title_scroll_text`,
// or "" when `pos` lies outside the text (negative or past its end).
const char *_vorn_gfx_title_from(int pos);
