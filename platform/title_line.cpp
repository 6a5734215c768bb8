// The window's title line: the face shows it, and a scripted run can keep each new one.
#include <cstdio>
#include <string>

#include "pc.h"
#include "pc_internal.h"
#include "run_output.h"

void setTitleLine(Pc& pc, std::string_view line) {
    // One line: whatever would break it (or the title file's lines) shows as a space.
    std::string shown(line);
    for (char& c : shown)
        if (static_cast<unsigned char>(c) < 32) c = ' ';
    if (shown == pc.title.line) return;
    pc.title.line = shown;
    writeRunOutput(pc, "BRANNOCH_TITLE", std::to_string(pc.frames) + " " + pc.title.line + "\n");
    if (pc.faceOpen) pc.face->titleLine(pc, pc.title.line);
}
