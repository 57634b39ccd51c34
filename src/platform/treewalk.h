// A tree walked through directory descriptors (the tree delete of fileops):
// each level is opened relative to the one above it, never through a
// symbolic link and only while it is still the directory that was listed,
// and entries are removed relative to the directory that holds them. So a
// directory renamed away, or a link put in its place by another process
// while the walk runs, cannot lead it out of the tree.
#pragma once

#include <string>
#include <vector>

#include "platform/files.h"

// One directory of the walk, open, and which directory it is.
struct TreeDir {
    int fd = -1;
    FileIdentity id;
};

// An entry as it was listed.
struct TreeEntry {
    std::string name;  // the host's name, exactly as listed
    FileIdentity id;
    bool directory = false;  // a directory itself, never a link to one
    bool ownerWrites = true; // a directory: its owner may change it
};

// What the entry at a KALVO path is, its last component not followed when
// it is a symbolic link: *directory is false for a link to a directory.
APIRET QueryEntryIdentity(const char* path, FileIdentity* id, bool* directory);
// What a copy of path reads: the entry, or what its link leads to.
APIRET QuerySourceIdentity(const char* path, FileIdentity* id);
// Opens the directory at path (its last component never followed) as the
// top of a walk, only while it is still expected: ERROR_ENTRY_CHANGED when
// another entry stands under its name.
APIRET OpenTreeTop(const char* path, const FileIdentity& expected, TreeDir* dir);
// The entries of dir (not "." and ".."), each as it is now.
APIRET ListTreeDir(const TreeDir& dir, std::vector<TreeEntry>* entries);
// Opens a listed subdirectory of parent: ERROR_ENTRY_CHANGED when the name
// now holds anything but the directory listed (a link, another directory).
APIRET OpenTreeSub(const TreeDir& parent, const TreeEntry& entry, TreeDir* sub);
// Gives the owner of dir the right to remove its entries (a directory whose
// read-only attribute is set).
APIRET MakeTreeDirWritable(const TreeDir& dir);
// Removes a listed entry of parent: a file, link or special file by its
// name, a directory (then empty) only while it is still the one listed.
APIRET RemoveTreeEntry(const TreeDir& parent, const TreeEntry& entry);
// Removes the empty directory at path while it is still expected.
APIRET RemoveTreeTop(const char* path, const FileIdentity& expected);
void CloseTreeDir(TreeDir* dir);
