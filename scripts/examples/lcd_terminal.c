/* An LCD driver for vorn that draws the panel's two lines in the terminal, so a driver for a
 * real panel can be tried out without one.
 *
 * Use it with   vorn music.m3u -lcd   and, in vorn.ini,
 *     [lcd]
 *     driver = examples/lcd_terminal.c
 *     display_width = 16
 *
 * The panel is drawn over itself: back to its first row with gotoxy before each drawing. The
 * player's gotoxy knows the terminal: where the terminal cannot move the cursor (TERM=dumb, or
 * the output is a file or a pipe) it writes nothing, and the panel's lines follow one another.
 *
 * A real panel's driver sends the same two lines to the panel instead: through bioscom to a
 * serial panel (see [serial] in vorn.ini), or through outportb.
 */

import int printf(const char *format, ...);
import int sprintf(char *text, const char *format, ...);
import void gotoxy(int x, int y);
import int wherey(void);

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

int top; /* the panel's first row, as wherey counts rows; 0 until it has been drawn */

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

/* Back to the panel's first row once it has been drawn. */
void lcd_driver_home(void)
{
    if (top)
        gotoxy(1, top);
    else
        top = wherey();
}

void lcd_driver_printf(void)
{
    printf("|%s|\n|%s|\n", lcd_line[0], lcd_line[1]);
}

void lcd_clear(void)
{
    printf("\n");
}
