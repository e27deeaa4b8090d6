// The command line: options, tracks and playlist files.
#pragma once

// Parses argv; -1 when "-m"/"-menu" asked for the options menu, else 0.
int vorn_parse_commandline(int argc, char **argv);
// True when an argument after the program's name names a track (MP3, MP2) or a playlist
// file (M3U, PLS) by its extension, whether or not the file exists. A command line without
// one (no argument, only options, a folder, a text file) has nothing to play: start-up then
// prints the usage text and exits with -1, unless "-cd" stands on it.
bool vorn_commandline_names_media(int argc, char **argv);
