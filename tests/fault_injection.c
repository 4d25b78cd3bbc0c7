/* SPDX-License-Identifier: MIT */
/* SPDX-FileCopyrightText: 2026 The ifenum authors */
/* Test support, preloaded into a process (the Python module's test): malloc
 * and calloc, which fail the nth call after armAllocations(n) and count each
 * call in allocationsMade, until disarmAllocations(); and every block handed
 * out between trackBlocks(1) and trackBlocks(0), counted in blocksLive until
 * it is freed, exactly. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <stdlib.h>
#include <string.h>

static int armed, tracking;
static long failAt;
long allocationsMade, blocksLive;
static void *tracked[4096];

static void *(*realMalloc)(size_t);
static void *(*realRealloc)(void *, size_t);
static void (*realFree)(void *);

static void findReal(void)
{
    realMalloc = (void *(*)(size_t))dlsym(RTLD_NEXT, "malloc");
    realRealloc = (void *(*)(void *, size_t))dlsym(RTLD_NEXT, "realloc");
    realFree = (void (*)(void *))dlsym(RTLD_NEXT, "free");
}

/* Forget a tracked block; 1 if it was one. */
static int untrack(void *block)
{
    for (long i = 0; block != NULL && i < blocksLive; i++)
        if (tracked[i] == block) {
            tracked[i] = tracked[--blocksLive];
            return 1;
        }
    return 0;
}

/* Count a block live, if there is room to remember it. */
static void keep(void *block)
{
    if (block != NULL && blocksLive < 4096)
        tracked[blocksLive++] = block;
}

static void *track(void *block)
{
    if (tracking)
        keep(block);
    return block;
}

void *malloc(size_t n)
{
    if (realMalloc == NULL)
        findReal();
    if (armed && ++allocationsMade == failAt) {
        errno = ENOMEM;
        return NULL;
    }
    return track(realMalloc(n));
}

/* Through malloc: a compiler may join malloc and a zeroing memset into calloc
 * (which is why this file is built with -fno-builtin). */
void *calloc(size_t count, size_t size)
{
    size_t n;
    void *p = __builtin_mul_overflow(count, size, &n) ? NULL : malloc(n);
    if (p != NULL)
        memset(p, 0, n);
    return p;
}

void *realloc(void *block, size_t n)
{
    if (realMalloc == NULL)
        findReal();
    int wasTracked = untrack(block);
    void *moved = realRealloc(block, n);
    if (wasTracked || tracking)
        keep(moved != NULL || n == 0 ? moved : block); /* a failed realloc keeps the block */
    return moved;
}

void free(void *block)
{
    if (realMalloc == NULL)
        findReal();
    untrack(block);
    realFree(block);
}

void armAllocations(long nth)
{
    armed = 1;
    allocationsMade = 0;
    failAt = nth;
}

void disarmAllocations(void)
{
    armed = 0;
}

void trackBlocks(int on)
{
    tracking = on;
}
