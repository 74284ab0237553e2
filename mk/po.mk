# The translations in po/: the template made again from the sources' French
# texts, and each language of po/LINGUAS brought up to date with it.

.PHONY: update-po

update-po:
	@$(call install_for,update-po)
	bash tools/update-po.sh
