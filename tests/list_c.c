/* SPDX-License-Identifier: MIT */
/* SPDX-FileCopyrightText: 2026 The ifenum authors */
/* The header as a caller in C or C++ sees it: walk a list, then release it. */
#include "ifenum.h"

int countAndRelease(EthernetDetails *list);

int countAndRelease(EthernetDetails *list)
{
    int count = 0;
    for (const EthernetDetails *record = list; record; record = record->ifNext)
        count++;
    freeEthernetDetails(list);
    return count;
}
