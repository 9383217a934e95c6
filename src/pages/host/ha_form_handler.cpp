/*
 * Passes form-field reads on to the host, which asks its attached browser.
 */
#include "pages/host/ha_form_handler.h"

#include "pages/host/hyper_app.h"

namespace tavlen::pages {

std::string HAFormHandler::GetTextValue(int formIndex, const std::string& name) const {
    return host_.GetTextValue(formIndex, name);
}

}  // namespace tavlen::pages
