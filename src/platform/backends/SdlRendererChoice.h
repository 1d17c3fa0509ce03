#pragma once
// Which of SDL's renderers shows the screen. An OpenGL renderer whose OpenGL is drawn by the
// processor (a display without a GPU) spends tens of milliseconds on every frame, copying the
// whole window through its rasterizer; SDL's software renderer writes the window's pixels
// directly and sends the display only the rectangles that changed.

#include <SDL.h>

#include <string>

namespace platform {

// Whether an OpenGL renderer string (GL_RENDERER) names a rasterizer that runs on the processor.
bool glRendersInSoftware(const std::string& glRenderer);

// GL_RENDERER of the OpenGL context `renderer` draws with; empty when it draws without OpenGL.
std::string glRendererOf(SDL_Renderer* renderer);

// `renderer`, or in its place SDL's software renderer on `window` when `renderer` draws through
// OpenGL that runs on the processor; a renderer the user asked SDL for (SDL_RENDER_DRIVER) stays.
SDL_Renderer* preferSoftwareWithoutGpu(SDL_Window* window, SDL_Renderer* renderer);

}  // namespace platform
