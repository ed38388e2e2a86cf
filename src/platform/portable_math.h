// The trigonometry of everything that decides where things are in play (the
// swing, the leap, the treat, the fork, the glasses, the camera a touch is
// cast through), the same to the last bit on every build. The C libraries the
// desktop and the web builds link give sines and arc tangents that differ in
// the last bit now and then, and a bit is enough to turn a catch into a miss
// several swings later; these use only the operations IEEE 754 rounds exactly
// (+, -, *, /, sqrt, floor, fmod) on doubles, in a fixed order, and round once
// to float at the end. The build turns off fused multiply-adds
// (-ffp-contract=off), which would round differently where a machine has them.
// Results are within an ulp or so of the correctly rounded value. Pure; any
// thread.
#pragma once

namespace simit::portable {

float sin(float x);
float cos(float x);
// Both at once, the same bits as sin() and cos().
void sincos(float x, float& sine, float& cosine);
float tan(float x);
float atan(float x);
// The angle of (x, y) from the +x axis, in (-pi, pi], with the C library's signs for zeros.
float atan2(float y, float x);
// Arguments outside [-1, 1] give NaN.
float asin(float x);
float acos(float x);

}  // namespace simit::portable
