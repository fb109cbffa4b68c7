/*
 * Supplies Windows-style integer aliases, colour packing, geometry types and message constants
 * without the Windows headers. The geometry types are plain values that start at zero and can be
 * computed at compile time. Rectangles are half-open: the right and bottom edges lie just outside,
 * so width is simply right minus left.
 */
#pragma once
// Plain Windows-style value types used throughout the program.
#include <cstdint>

using BOOL = int;
#ifndef TRUE
#define TRUE 1
#define FALSE 0
#endif
using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using UINT = unsigned int;
using LONG = std::int32_t;
using ULONG = std::uint32_t;
using COLORREF = std::uint32_t;  // 0x00BBGGRR
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using LPCSTR = const char*;
using LPSTR = char*;

// Red sits in the lowest byte: RGB(255, 128, 0) is 0x000080FF. The masks keep a component from
// spilling into its neighbour, so 256 wraps to 0.
constexpr COLORREF RGB(int r, int g, int b) {
  return COLORREF((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr int GetRValue(COLORREF c) { return int(c & 0xFF); }
constexpr int GetGValue(COLORREF c) { return int((c >> 8) & 0xFF); }
constexpr int GetBValue(COLORREF c) { return int((c >> 16) & 0xFF); }

struct CPoint {
  int x = 0, y = 0;
  constexpr CPoint() = default;
  constexpr CPoint(int ax, int ay) : x(ax), y(ay) {}
  constexpr bool operator==(const CPoint&) const = default;
  constexpr CPoint operator+(const CPoint& o) const { return {x + o.x, y + o.y}; }
  constexpr CPoint operator-(const CPoint& o) const { return {x - o.x, y - o.y}; }
};

struct CSize {
  int cx = 0, cy = 0;
  constexpr CSize() = default;
  constexpr CSize(int w, int h) : cx(w), cy(h) {}
  constexpr bool operator==(const CSize&) const = default;
};

struct CRect {
  int left = 0, top = 0, right = 0, bottom = 0;
  constexpr CRect() = default;
  constexpr CRect(int l, int t, int r, int b) : left(l), top(t), right(r), bottom(b) {}
  constexpr int Width() const { return right - left; }
  constexpr int Height() const { return bottom - top; }
  // Swapped edges count as empty too: left 10 and right 5 give a width of -5.
  constexpr bool IsRectEmpty() const { return Width() <= 0 || Height() <= 0; }
  // CRect(0, 0, 10, 10) holds (9, 9) but not (10, 9). With swapped edges no point is inside, so
  // call NormalizeRect first.
  constexpr bool PtInRect(CPoint p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
  constexpr CPoint TopLeft() const { return {left, top}; }
  constexpr CPoint BottomRight() const { return {right, bottom}; }
  constexpr void NormalizeRect() {
    if (left > right) { int t = left; left = right; right = t; }
    if (top > bottom) { int t = top; top = bottom; bottom = t; }
  }
  constexpr void OffsetRect(int dx, int dy) { left += dx; right += dx; top += dy; bottom += dy; }
  // Both sides move, so a width of 10 inflated by 2 becomes 14; negative amounts shrink.
  constexpr void InflateRect(int dx, int dy) { left -= dx; right += dx; top -= dy; bottom += dy; }
  constexpr bool operator==(const CRect&) const = default;
};

// Scroll-bar codes of WM_HSCROLL / WM_VSCROLL.
constexpr UINT SB_LINEUP = 0;
// Horizontal and vertical names share their values, so a code alone does not tell which bar it
// came from.
constexpr UINT SB_LINELEFT = 0;
constexpr UINT SB_LINEDOWN = 1;
constexpr UINT SB_LINERIGHT = 1;
constexpr UINT SB_PAGEUP = 2;
constexpr UINT SB_PAGELEFT = 2;
constexpr UINT SB_PAGEDOWN = 3;
constexpr UINT SB_PAGERIGHT = 3;
constexpr UINT SB_THUMBPOSITION = 4;
constexpr UINT SB_THUMBTRACK = 5;
constexpr UINT SB_TOP = 6;
constexpr UINT SB_LEFT = 6;
constexpr UINT SB_BOTTOM = 7;
constexpr UINT SB_RIGHT = 7;
constexpr UINT SB_ENDSCROLL = 8;

// Owner-draw item states.
constexpr UINT ODS_SELECTED = 0x0001;
// The states are bits that are ORed together: a selected item with the focus has 0x0011.
constexpr UINT ODS_DISABLED = 0x0004;
constexpr UINT ODS_FOCUS = 0x0010;
constexpr UINT ODS_COMBOBOXEDIT = 0x1000;  // the face of a closed combo box
