// Gives a test's named semaphores a prefix of their own, so a test run never signals a real waiting
// program, and removes the named semaphores the test used when it ends.
#pragma once

#include <unistd.h>

#include <initializer_list>
#include <random>
#include <string>
#include <vector>

#include "port/named_semaphore.h"
#include "tests/support/env_var.h"

class ScopedSemaphorePrefix {
public:
    explicit ScopedSemaphorePrefix(std::initializer_list<const char*> names)
        : m_names(names.begin(), names.end()),
          m_prefix("QuarrTest." + std::to_string(getpid()) + "." + std::to_string(std::random_device{}()) +
                   "."),
          m_variable(kSemaphorePrefixVariable, m_prefix) {}
    ~ScopedSemaphorePrefix() {
        for (const std::string& name : m_names) CNamedSemaphore::Remove(name.c_str());
    }
    ScopedSemaphorePrefix(const ScopedSemaphorePrefix&) = delete;
    ScopedSemaphorePrefix& operator=(const ScopedSemaphorePrefix&) = delete;

    const std::string& Prefix() const { return m_prefix; }

private:
    std::vector<std::string> m_names;
    std::string m_prefix;
    ScopedEnvVar m_variable;
};
