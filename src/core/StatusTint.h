#pragma once

// The tint of a module's status line; the theme maps it to a colour.
enum class StatusTint { secondary, success, failure };
