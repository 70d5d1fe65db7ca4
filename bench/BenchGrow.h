#pragma once

// Growing a sample table to the size a benchmark needs.

#include "data/engine/Udbf.h"

#include <functional>

// Appends copies of the table's records, in turn, until it holds `records`; mark sets what must
// differ in the copy numbered rec (0-based). The records go to the disk once, at the end.
inline void growTable(dbf::TTzDbf& t, int records, const std::function<void(dbf::TTzDbf&, int rec)>& mark)
{
    dbf::TTzDbf::Batch batch(t);
    const int sample = t.RecordCount();
    for (int rec = sample; rec < records; ++rec) {
        const int from = rec % sample + 1;
        t.Append();
        for (int field = 1; field <= t.FieldCount(); ++field)
            t.SetString(t.Field(field), t.Peek(field, from));
        mark(t, rec);
        t.Post();
    }
    batch.finish();
    if (!t.Durable())
        t.FlushDbf();
}
