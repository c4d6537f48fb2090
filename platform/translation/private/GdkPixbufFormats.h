// The translators for the formats that GdkPixbuf's installed loaders read, one for each
// format not disabled. GdkPixbuf is opened at run time, on the first call, instead of being
// linked: a program that only meets JPEG and PNG, which the kit's own translators read,
// never loads it nor GLib's object system and GIO beneath it, which its start-up would pay
// for in time and memory. None when GdkPixbuf cannot be opened.
#pragma once

#include <memory>
#include <vector>

#include "ImageTranslator.h"

std::vector<std::unique_ptr<ImageTranslator>> GdkPixbufTranslators();
