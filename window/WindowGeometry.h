// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Where the window opens and the client size its form is laid out for, in
// the window's own pixels. The end-to-end figures read these lines too, so
// each stays a plain `name = number` on a line of its own.
namespace WindowGeometry {
constexpr int Left = 8;
constexpr int Top = 29;
constexpr int Width = 917;
constexpr int Height = 687;
} // namespace WindowGeometry
