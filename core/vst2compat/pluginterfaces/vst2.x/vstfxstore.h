// Minimal declaration of the VST2 bank record that JUCE's VST3 client writes around the
// plug-in state when it runs in its VST2-compatible mode. Only the fields the client reads
// and writes are declared; the layout is the documented 160-byte header before the chunk.
// It is included inside a namespace, so it includes nothing itself.
#pragma once

struct fxBank
{
    int chunkMagic;   // 'CcnK'
    int byteSize;     // size of this record from fxMagic on, chunk included
    int fxMagic;      // 'FBCh' for an opaque chunk
    int version;
    int fxID;         // the plug-in's unique ID
    int fxVersion;
    int numPrograms;
    char future[128];

    union
    {
        struct
        {
            int size;  // chunk size in bytes
            char chunk[8]; // chunk data follows
        } data;
    } content;
};

static_assert (sizeof (int) == 4, "the bank record's fields are 32-bit");
