/*
 * Writes and reads the two hand-over records, a text followed by numbers. The items carry no
 * names, so writer and reader must keep the same order and types: cash is a Long on both sides,
 * the other numbers Integers.
 */
#include "try_file.h"

#include "record_file.h"

void writeTryOut(RecordFile& file, const TryOut& t) {
    writeRecord(file, {t.roomFile, Integer{t.column}, Integer{t.row}, Integer{t.x}, Integer{t.y}});
}

TryOut readTryOut(RecordFile& file) {
    TryOut t;
    t.roomFile = readText(file);
    t.column = readInteger(file);
    t.row = readInteger(file);
    t.x = readInteger(file);
    t.y = readInteger(file);
    return t;
}

void writeTryBack(RecordFile& file, const TryBack& b) {
    writeRecord(file, {b.ending, Integer{b.column}, Integer{b.row}, Integer{b.energy}, Long{b.cash}});
}

TryBack readTryBack(RecordFile& file) {
    TryBack b;
    b.ending = readText(file);
    b.column = readInteger(file);
    b.row = readInteger(file);
    b.energy = readInteger(file);
    b.cash = readLong(file);
    return b;
}
