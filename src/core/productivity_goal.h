#pragma once

// The dashboard's goal: the hours of all projects against the weekly hours target of the
// application settings (40 unless the user chose another), counted past the goal unless overtime
// tracking is off.

#include "core/application_settings.h"

#include <QtGlobal>

#include <algorithm>

namespace quillmark {

struct ProductivityGoal
{
    static constexpr qint64 defaultHours = 40;

    qint64 hours = defaultHours;
    bool overtime = true;

    // From the settings; a target below one hour (a hand-edited file) is the default one.
    static ProductivityGoal of(const ApplicationSettings &settings)
    {
        return {settings.weeklyHoursGoal >= 1 ? settings.weeklyHoursGoal : defaultHours,
                settings.enableOvertimeTracking};
    }

    // The count the goal panel shows: the total, or at most the goal without overtime tracking.
    qint64 shownHours(qint64 total) const { return overtime ? total : std::min(total, hours); }
    // The bar's fill: total / goal, clamped to 0..1.
    double progress(qint64 total) const { return std::clamp(double(total) / double(hours), 0.0, 1.0); }
    bool reached(qint64 total) const { return total >= hours; }

    bool operator==(const ProductivityGoal &) const = default;
};

} // namespace quillmark
