/*
 * Registers the fields of a path's traffic entry by name, each string paired with its member.
 */
#include "traffic/PathsSetting.h"

REGISTER_RECORD(PathsSetting) {
    r.field("pathIndex", &PathsSetting::pathIndex);
    r.field("vehicalIndexes", &PathsSetting::vehicalIndexes);
    r.field("number_Of_vhecals_For_this_Path", &PathsSetting::number_Of_vhecals_For_this_Path);
    r.field("timeIntervalForSpawning", &PathsSetting::timeIntervalForSpawning);
}
