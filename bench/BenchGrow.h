#pragma once

// Growing a sample table to the size a benchmark needs.

#include "data/engine/Udbf.h"

#include <functional>

// Appends copies of the table's records, in turn, until it holds `records`; mark sets what must
// differ in the copy numbered rec (0-based). Only this setup goes without the flush after each
// record.
inline void growTable(dbf::TTzDbf& t, int records, const std::function<void(dbf::TTzDbf&, int rec)>& mark)
{
    const dbf::TTzDbf::Event flush = t.AfterPost;
    t.AfterPost = nullptr;
    const int sample = t.RecordCount();
    for (int rec = sample; rec < records; ++rec) {
        const int from = rec % sample + 1;
        t.Append();
        for (int field = 1; field <= t.FieldCount(); ++field)
            t.SetString(t.Field(field), t.Peek(field, from));
        mark(t, rec);
        t.Post();
    }
    t.FlushDbf();
    t.AfterPost = flush;
}
