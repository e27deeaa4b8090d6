// Start and stop of the visualisation: the parts of it that tests reach directly.
#pragma once

// A first choice among `count` entries of an enable array (-1 enabled, 0 not): draws
// vorn_gfx_rand() % count again and again until the drawn entry is enabled, so the choice
// is uniform among the enabled ones. With no entry enabled it draws nothing and gives 0.
int _vorn_gfx_draw_enabled(const int *enabled, int count);
