// Fuzz target of the ID3v1 reader: the input is a whole MPEG file whose last 128 bytes may
// hold a tag. Reading and showing it must leave every field and both scroll texts terminated
// within their sizes, and a genre name for any genre byte.
#include "core/id3.h"
#include "core/options.h"
#include "core/state.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const std::string file = fuzz::write("track.mp3", data, size);
    id3_enabled = -1;
    vorn_show_id3(file.c_str());
    const id3_tag &t = vorn_id3_tag;
    fuzz::expect(fuzz::terminated(t.title, sizeof t.title) && fuzz::terminated(t.artist, sizeof t.artist) &&
                 fuzz::terminated(t.album, sizeof t.album) && fuzz::terminated(t.year, sizeof t.year) &&
                 fuzz::terminated(t.comment, sizeof t.comment));
    fuzz::expect(fuzz::terminated(title_scroll_text, sizeof title_scroll_text) &&
                 fuzz::terminated(lcd_scroll_text, sizeof lcd_scroll_text));
    fuzz::expect(vorn_genre_name(t.genre) != nullptr);
    return 0;
}
