// The time texts (core/timetext.cpp): elapsed and remaining time of the current track, or the
// CD clock in CD mode. The track loop runs vorn_update_time(0) once per pass, before the meter;
// foreground only.
#pragma once

// Elapsed seconds seen by the previous vorn_update_time call (-999 at program start).
extern int vorn_time_last_elapsed;

// Rewrites vorn_time and vorn_time_remaining ("%2d:%02d", at most 5 characters each) when
// the elapsed seconds grew since the previous call, or always when `force` is non-zero.
// In CD mode the elapsed time is cd_seconds and the remaining time 0.
void vorn_update_time(int force);
// The track length in seconds of `file_size` bytes at `bitrate` kbit/s and `frequency` Hz
// (1152 samples per frame); 0 when the bit rate or the sample rate is 0 or less.
double vorn_track_length(double file_size, int bitrate, int frequency);
// Puts vorn_time_last_elapsed back to its program-start value (-999).
void vorn_time_reset();
