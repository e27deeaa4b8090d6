// The driver scripts' records and globals with their program-start values.
#include "scripts/scripts.h"

using scriptengine::scInstance;
using scriptengine::scScript;

int common_symbols_pending = 1;
int32_t vorn_shared_int = 0;
char vorn_shared_char[1024] = "";
int32_t vorn_shared_long = 0;
float vorn_shared_float = 0.0f;

char input_driver_name[256] = "";
char input_driver_author[256] = "";
char input_driver_author_email[256] = "";
char input_driver_description[256] = "";
float input_driver_version = 0.0f;
int32_t input_driver_return_value = 0;
scScript input_driver_script = nullptr;
scInstance input_driver_instance = nullptr;

char lcd_surround_symbol = 0;
char lcd_play_symbol = 0;
char lcd_random_symbol = 0;
char lcd_rew_symbol = 0;
char lcd_continuous_symbol = 'C';
char lcd_driver_name[256] = "";
char lcd_driver_author[256] = "";
char lcd_driver_author_email[256] = "";
char lcd_driver_description[256] = "";
float lcd_driver_version = 0.0f;
int lcd_display_width = 0;
int lcd_display_lines = 0;
int scroll_speed = 4;
char lcd_line[2][41] = {};
std::atomic<int> lcd_scroll_length{0};
scScript lcd_driver_script = nullptr;
scInstance lcd_driver_instance = nullptr;
