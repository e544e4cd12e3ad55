#pragma once

#include "platform/dao/CDaoException.h"

#include <QString>

#include <functional>

// The engine error an action raises: its number (0 for none) and its text.
struct DaoFailure {
    long code = 0;
    QString text;
};

inline DaoFailure daoFailureOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const CDaoException& e) {
        return {e.GetErrorCode(), e.GetDescription()};
    }
    return {};
}
