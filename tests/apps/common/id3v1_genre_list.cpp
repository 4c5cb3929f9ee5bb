// Writes TagLib's list of the ID3 version 1 genres, codes 0 to 125, to the file its one argument
// names: a line "code<TAB>name" per code, in UTF-8. The music database test compares its genre table
// with this list, kept by a library outside the project.
#include <taglib/id3v1genres.h>

#include <fstream>

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    std::ofstream out(argv[1]);
    for (int code = 0; code <= 125; ++code) out << code << '\t' << TagLib::ID3v1::genre(code).to8Bit(true) << '\n';
    out.close();
    return out ? 0 : 1;
}
