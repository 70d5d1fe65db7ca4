/*
 * Places definitions back to back after the one-byte deletion mark: widths 10 and 5 get offsets 1
 * and 11.
 */
#include "data/engine/Ufield.h"

namespace dbf {

std::vector<Field> layoutFields(const std::vector<FieldDef>& defs)
{
    std::vector<Field> fields;
    fields.reserve(defs.size());
    int offset = 1;
    for (const FieldDef& def : defs) {
        Field f;
        static_cast<FieldDef&>(f) = def;
        f.offset = offset;
        offset += def.length;
        fields.push_back(f);
    }
    return fields;
}

}  // namespace dbf
