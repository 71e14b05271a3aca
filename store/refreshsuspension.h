#pragma once

#include "drawtable.h"

// Suspends the table's refresh of the grid for the length of a scope, however the scope is left.
class RefreshSuspension
{
public:
    explicit RefreshSuspension(DrawTable &table) : m_table(table) { m_table.suspendRefresh(); }
    ~RefreshSuspension() { m_table.resumeRefresh(); }
    RefreshSuspension(const RefreshSuspension &) = delete;
    RefreshSuspension &operator=(const RefreshSuspension &) = delete;

private:
    DrawTable &m_table;
};
