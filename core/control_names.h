// SPDX-License-Identifier: GPL-3.0-or-later
// The identifiers of the main window's group boxes, edit boxes, radio buttons
// and buttons, exactly as the window definition names them (also where the
// words do not match the group). Code reaches controls by these names, never
// by a visible text.
#pragma once

#include <string_view>

namespace velquist::control {

// Each value repeats its identifier character for character, so code and window definition name a
// control with one string. Renaming a control means changing both the name and its text.
inline constexpr std::string_view 分组框1 = "分组框1";
inline constexpr std::string_view 分组框2 = "分组框2";
inline constexpr std::string_view 分组框3 = "分组框3";
inline constexpr std::string_view 分组框4 = "分组框4";
inline constexpr std::string_view 分组框5 = "分组框5";
inline constexpr std::string_view 分组框6 = "分组框6";
inline constexpr std::string_view 分组框7 = "分组框7";
inline constexpr std::string_view 分组框8 = "分组框8";

// 圆周长 and 圆面积 both write into 圆计算结果编辑框. The area is written after the perimeter, so if both report
// selected, the area replaces the perimeter.
inline constexpr std::string_view 圆周长 = "圆周长";
inline constexpr std::string_view 圆面积 = "圆面积";
inline constexpr std::string_view 圆计算 = "圆计算";
// CalculateCircle reads this box twice. TextToInt's wrapped count cuts π, while JudgeDecimalPlaces
// checks the same text unwrapped against 0..1000; "1001" gets kAtMost1000DecimalPlaces.
inline constexpr std::string_view 圆周率小数点编辑框 = "圆周率小数点编辑框";
// The perimeter reads this diameter as a double and the area reads it as a float, so the two
// quantities start from differently rounded values.
inline constexpr std::string_view 圆直径编辑框 = "圆直径编辑框";
inline constexpr std::string_view 圆计算结果编辑框 = "圆计算结果编辑框";
// The four rectangle quantities share 矩形计算结果. They are written in the order perimeter, area,
// volume, surface, and each later selected one replaces the text before it.
inline constexpr std::string_view 矩形周长 = "矩形周长";
inline constexpr std::string_view 矩形面积 = "矩形面积";
inline constexpr std::string_view 矩形表面积 = "矩形表面积";
inline constexpr std::string_view 矩形体积 = "矩形体积";
inline constexpr std::string_view 矩形计算 = "矩形计算";
// Emptiness is checked in the order 矩形长, 矩形宽, 矩形高, and only the first empty box's message shows.
inline constexpr std::string_view 矩形长 = "矩形长";
inline constexpr std::string_view 矩形宽 = "矩形宽";
inline constexpr std::string_view 矩形高 = "矩形高";
inline constexpr std::string_view 矩形计算结果 = "矩形计算结果";
// Selecting 三角形周长 shows kTrianglePerimeterNote with the information icon and writes nothing into
// 三角形计算结果.
inline constexpr std::string_view 三角形周长 = "三角形周长";
inline constexpr std::string_view 三角形面积 = "三角形面积";
inline constexpr std::string_view 三角型计算 = "三角型计算";
inline constexpr std::string_view 三角形底 = "三角形底";
inline constexpr std::string_view 三角形高 = "三角形高";
inline constexpr std::string_view 三角形计算结果 = "三角形计算结果";
inline constexpr std::string_view 平行四边形周长 = "平行四边形周长";
inline constexpr std::string_view 平行四边形面积 = "平行四边形面积";
inline constexpr std::string_view 三角型计算1 = "三角型计算1";
inline constexpr std::string_view 平行四边形底 = "平行四边形底";
inline constexpr std::string_view 平行四边形高 = "平行四边形高";
inline constexpr std::string_view 平行四边形计算结果 = "平行四边形计算结果";
// 梯形周长 shows its note with no icon and the default caption, unlike the triangle and parallelogram
// notes.
inline constexpr std::string_view 梯形周长 = "梯形周长";
inline constexpr std::string_view 梯形面积 = "梯形面积";
inline constexpr std::string_view 三角型计算2 = "三角型计算2";
// Emptiness is checked upper base, lower base, height, only after the area has already been stored
// in AreaCell.
inline constexpr std::string_view 梯形上底 = "梯形上底";
inline constexpr std::string_view 梯形下底 = "梯形下底";
inline constexpr std::string_view 梯形高 = "梯形高";
inline constexpr std::string_view 梯形计算结果 = "梯形计算结果";
// CalculateCylinder, CalculateCone and CalculateSphere read none of these controls; each only
// shows kPaused.
inline constexpr std::string_view 圆柱表面积 = "圆柱表面积";
inline constexpr std::string_view 圆柱体积 = "圆柱体积";
inline constexpr std::string_view 三角型计算3 = "三角型计算3";
inline constexpr std::string_view 圆周率小数点编辑框2 = "圆周率小数点编辑框2";
inline constexpr std::string_view 圆柱底面半径 = "圆柱底面半径";
inline constexpr std::string_view 圆柱高 = "圆柱高";
inline constexpr std::string_view 圆柱计算结果 = "圆柱计算结果";
inline constexpr std::string_view 圆锥表面积 = "圆锥表面积";
inline constexpr std::string_view 圆锥体积 = "圆锥体积";
inline constexpr std::string_view 三角型计算4 = "三角型计算4";
inline constexpr std::string_view 圆周率小数点编辑框3 = "圆周率小数点编辑框3";
inline constexpr std::string_view 圆锥底 = "圆锥底";
inline constexpr std::string_view 圆锥高 = "圆锥高";
inline constexpr std::string_view 圆锥计算结果 = "圆锥计算结果";
inline constexpr std::string_view 三角形周长5 = "三角形周长5";
inline constexpr std::string_view 三角形面积5 = "三角形面积5";
inline constexpr std::string_view 三角型计算5 = "三角型计算5";
inline constexpr std::string_view 圆周率小数点编辑框1 = "圆周率小数点编辑框1";
inline constexpr std::string_view 圆直径编辑框1 = "圆直径编辑框1";
inline constexpr std::string_view 三角形计算结果5 = "三角形计算结果5";

}  // namespace velquist::control
