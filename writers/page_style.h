// The style of every page (page_style.css, compiled in as it is): the text inside its <style>.
#ifndef WRITERS_PAGE_STYLE_H_
#define WRITERS_PAGE_STYLE_H_

namespace writers {

extern const char kPageStyle[];

}  // namespace writers

#endif  // WRITERS_PAGE_STYLE_H_
