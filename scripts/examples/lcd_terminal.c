/* An LCD driver for vorn that draws the panel's two lines in the terminal, so a driver for a
 * real panel can be tried out without one.
 *
 * Use it with   vorn music.m3u -lcd   and, in vorn.ini,
 *     [lcd]
 *     driver = examples/lcd_terminal.c
 *     display_width = 16
 *
 * A real panel's driver sends the same two lines to the panel instead: through bioscom to a
 * serial panel (see [serial] in vorn.ini), or through outportb.
 */

import int printf(const char *format, ...);
import int sprintf(char *text, const char *format, ...);

import char lcd_play_symbol;
import char lcd_rew_symbol;
import char lcd_random_symbol;
import char lcd_surround_symbol;
import char lcd_continuous_symbol;
import char lcd_driver_name[256];
import char lcd_driver_author[256];
import char lcd_driver_author_email[256];
import char lcd_driver_description[256];
import float lcd_driver_version;
import char lcd_line[2][41];

int drawn; /* the panel has been drawn once: the next drawing goes over it */

void lcd_driver_init(void)
{
    sprintf(lcd_driver_name, "Terminal panel");
    sprintf(lcd_driver_author, "The vorn developers");
    sprintf(lcd_driver_author_email, "");
    sprintf(lcd_driver_description, "The two LCD lines drawn in the terminal");
    lcd_driver_version = 1.0;
    lcd_play_symbol = '>';
    lcd_rew_symbol = '<';
    lcd_random_symbol = 'R';
    lcd_surround_symbol = 'S';
    lcd_continuous_symbol = 'C';
}

/* Back to the panel's first line: two lines up once it has been drawn. */
void lcd_driver_home(void)
{
    if (drawn)
        printf("\033[2A");
    drawn = 1;
}

void lcd_driver_printf(void)
{
    printf("\r|%s|\n\r|%s|\n", lcd_line[0], lcd_line[1]);
}

void lcd_clear(void)
{
    printf("\n");
}
