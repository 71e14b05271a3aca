#pragma once

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

// Root writes into read-only folders anyway; this takes that power away from the calling thread
// for as long as it lives (the permitted set keeps it, so it can be given back). held() says
// whether permissions now bind this thread: false for a root that could not give the power up.
class WithoutFilePermissionOverride
{
public:
    WithoutFilePermissionOverride()
    {
        m_header.version = _LINUX_CAPABILITY_VERSION_3;
        m_header.pid = 0;
        if (syscall(SYS_capget, &m_header, m_saved) != 0)
            return;
        __user_cap_data_struct reduced[2] = {m_saved[0], m_saved[1]};
        reduced[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        m_changed = syscall(SYS_capset, &m_header, reduced) == 0;
    }
    ~WithoutFilePermissionOverride()
    {
        if (m_changed)
            syscall(SYS_capset, &m_header, m_saved);
    }
    WithoutFilePermissionOverride(const WithoutFilePermissionOverride &) = delete;
    WithoutFilePermissionOverride &operator=(const WithoutFilePermissionOverride &) = delete;

    bool held() const { return m_changed || geteuid() != 0; }

private:
    __user_cap_header_struct m_header{};
    __user_cap_data_struct m_saved[2]{};
    bool m_changed = false;
};
