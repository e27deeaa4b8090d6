/* An input driver for vorn: the player's keys, read by the script itself.
 *
 * Use it with   vorn music.m3u -indrv   and, in vorn.ini,
 *     [input]
 *     driver = examples/keys.c
 *
 * The script takes the keyboard away from the player (remove_keyboard) and reads the
 * terminal's keys with kbhit and getch:
 *     n  next track          b  previous track
 *     .  next playlist       ,  previous playlist
 *     +  louder              -  softer
 *     p  pause and resume    r  random play on and off
 *     0..9  type a track number (taken after the keypad time-out, or with n)
 *     cursor right / left    fast forward / rewind
 *     q or ESC               quit
 */

import int kbhit(void);
import int getch(void);
import void remove_keyboard(void);
import int sprintf(char *text, const char *format, ...);

import char input_driver_name[256];
import char input_driver_author[256];
import char input_driver_author_email[256];
import char input_driver_description[256];
import float input_driver_version;
import int input_driver_return_value;

import int util_quit(void);
import int util_next_track(void);
import int util_previous_track(void);
import int util_next_playlist(void);
import int util_previous_playlist(void);
import int util_volume_up(void);
import int util_volume_down(void);
import int util_pause(void);
import int util_random_toggle(void);
import int util_fast_forward(void);
import int util_rewind(void);
import int util_pad(int digit, int playlist);

/* The extended keys: getch gives 0 and then their scan code. */
#define SCAN_RIGHT 0x4D
#define SCAN_LEFT 0x4B

void input_driver_init(void)
{
    sprintf(input_driver_name, "Keys");
    sprintf(input_driver_author, "The vorn developers");
    sprintf(input_driver_author_email, "");
    sprintf(input_driver_description, "The player's keys, read with kbhit and getch");
    input_driver_version = 1.0;
    remove_keyboard();
}

/* Called on every pass of the player. What an action returns (-1: the track ends) goes back
 * to the player through input_driver_return_value; it is set to 0 again at the next pass. */
void input_driver_poll(void)
{
    int c;

    input_driver_return_value = 0;
    if (!kbhit())
        return;
    c = getch();
    if (c == 0) {
        c = getch();
        if (c == SCAN_RIGHT)
            input_driver_return_value = util_fast_forward();
        else if (c == SCAN_LEFT)
            input_driver_return_value = util_rewind();
        return;
    }
    if (c >= '0' && c <= '9') {
        input_driver_return_value = util_pad(c - '0', 0);
        return;
    }
    switch (c) {
    case 'n': input_driver_return_value = util_next_track(); break;
    case 'b': input_driver_return_value = util_previous_track(); break;
    case '.': input_driver_return_value = util_next_playlist(); break;
    case ',': input_driver_return_value = util_previous_playlist(); break;
    case '+': input_driver_return_value = util_volume_up(); break;
    case '-': input_driver_return_value = util_volume_down(); break;
    case 'p': input_driver_return_value = util_pause(); break;
    case 'r': input_driver_return_value = util_random_toggle(); break;
    case 'q':
    case 27: input_driver_return_value = util_quit(); break;
    }
}
