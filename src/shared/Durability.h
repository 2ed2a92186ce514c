#pragma once

#include <unistd.h>

// What a power cut right after a file got its name may do to it. The programs write every file
// whole before they give it its name (a link or a rename), and sync in one order: the content
// before the name, so that no name ever shows a torn file, then the folder, so that the name
// itself is on the disk. Captures are Synced, set.ini Whole (a counter that falls back to its
// old value still names a free file), downloads Cached.
enum class Durability {
    // lose it, as any file that the system has not yet written back
    Cached,
    // leave under the name either the new file, whole, or what stood there before it
    Whole,
    // nothing: its content and its name are on the disk
    Synced,
};

// Gives the whole file its name by calling name(), syncing around it as the durability asks;
// what name() returns, or an empty result when a sync failed.
template <typename Naming>
auto nameDurably(int file, int folder, Durability durability, Naming &&name) -> decltype(name())
{
    if (durability != Durability::Cached && ::fsync(file) != 0)
        return {};
    auto named = name();
    if (named && durability == Durability::Synced && ::fsync(folder) != 0)
        return {};
    return named;
}
