// The window's title line: the face shows it, and a scripted run can keep each new one.
#include <cstdio>
#include <string>

#include "pc.h"
#include "pc_internal.h"

void setTitleLine(Pc& pc, std::string_view line) {
    // One line: whatever would break it (or the title file's lines) shows as a space.
    std::string shown(line);
    for (char& c : shown)
        if (static_cast<unsigned char>(c) < 32) c = ' ';
    if (shown == pc.title.line) return;
    pc.title.line = shown;
    if (!pc.title.path.empty()) {
        if (std::FILE* file = std::fopen(pc.title.path.c_str(), "a")) {
            std::fprintf(file, "%d %s\n", pc.frames, pc.title.line.c_str());
            std::fclose(file);
        }
    }
    if (pc.faceOpen) pc.face->titleLine(pc, pc.title.line);
}
