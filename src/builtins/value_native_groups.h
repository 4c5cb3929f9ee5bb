// Declarations of the function groups of the time types, whose natives live in support/time.
#pragma once

class Types;

// The datetime natives under their script names: format, to, typeof, now, now_gmt, today,
// today_gmt, date, time, the field accessors (year ... yearday), time_t and time_t_gmt.
void declare_datetime_functions(Types& registry);
// The time_unix natives under their script names: format, to, typeof and the UTC field accessors.
void declare_time_unix_functions(Types& registry);