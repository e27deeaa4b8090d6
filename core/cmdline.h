// The command line: options, tracks and playlist files.
#pragma once

// Parses argv; -1 when "-m"/"-menu" asked for the options menu, else 0.
int vorn_parse_commandline(int argc, char **argv);
